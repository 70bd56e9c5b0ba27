#pragma once

#include <QDockWidget>
#include <QTabWidget>

class QToolButton;

// The tab strip of a docking pane: one tab whose page is the pane's control.
class CMyTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    explicit CMyTabCtrl(QWidget* parent = nullptr);
};

// A pane docked at one edge of the main window, resized by dragging its inner
// edge; its close button (at the right of the tab strip) hides it.
class CMyPaneBase : public QDockWidget {
    Q_OBJECT
public:
    CMyPaneBase(int id, const QString& tabTitle, QWidget* parent);

    int Id() const { return m_id; }
    // Puts the control in the pane's single tab.
    void SetControl(QWidget* control);
    CMyTabCtrl* Tabs() const { return m_tabs; }
    QToolButton* CloseButton() const { return m_close; }

private:
    int m_id;
    QString m_tabTitle;
    CMyTabCtrl* m_tabs;
    QToolButton* m_close;
};

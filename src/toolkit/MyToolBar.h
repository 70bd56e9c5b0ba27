#pragma once

#include <QHash>
#include <QList>
#include <QToolBar>

class QAction;
class QToolButton;

// A flat toolbar with 32 x 32 images; each button shows its text to the right of
// its image or only its image.
class CMyToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kImageSize = 32;

    CMyToolBar(int id, const QString& title, QWidget* parent);

    int Id() const { return m_id; }
    // Adds a button for the action; the button text is the action's icon text.
    QToolButton* AddButton(QAction* action, bool showText);
    // A button's own narrow drop-down arrow, placed right after it.
    QToolButton* AddDropDownArrow(QAction* owner);
    QToolButton* Button(QAction* action) const;
    // Shows or hides the button of an action (and its arrow).
    void SetButtonVisible(QAction* action, bool visible);
    // Whether the button of an action (with its arrow) is shown on the bar, or in its overflow menu.
    bool IsButtonVisible(QAction* action) const;

private:
    int m_id;
    // The places on the bar (widget actions) that hold each action's button and arrow.
    QHash<QAction*, QList<QAction*>> m_places;
};

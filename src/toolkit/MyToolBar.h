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
    // Shows the labels of the buttons that have one, or only their images (the
    // tooltip still names each); on by default.
    void SetLabelsShown(bool shown);
    bool LabelsShown() const { return m_labelsShown; }
    // The bar's width with its labels, as last measured while they were shown.
    int LabelledWidth();

private:
    int m_id;
    bool m_labelsShown = true;
    int m_labelledWidth = 0;
    QList<QToolButton*> m_labelledButtons;
    // The places on the bar (widget actions) that hold each action's button and arrow.
    QHash<QAction*, QList<QAction*>> m_places;
};

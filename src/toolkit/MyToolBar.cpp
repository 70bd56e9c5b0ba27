/*
 * Builds a fixed toolbar whose buttons are QToolButtons placed as widget actions. Each action's
 * places on the bar, meaning its button and any arrow, are recorded in m_places so they are shown,
 * hidden and tested together. Buttons created with text are kept in m_labelledButtons so
 * SetLabelsShown can switch them between text beside the icon and icon only. LabelledWidth caches
 * the bar's width as measured while labels were shown.
 */
#include "toolkit/MyToolBar.h"

#include "toolkit/MyTheme.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>

namespace {

// The arrow has the same height as a button so the two line up; its width and image are much
// smaller.
constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 38;
constexpr int kArrowWidth = 16;
constexpr int kArrowImageSize = 10;

} // namespace

CMyToolBar::CMyToolBar(int id, const QString& title, QWidget* parent) : QToolBar(title, parent), m_id(id) {
    // For example, id 3 gives the object name "Bar3".
    setObjectName(QStringLiteral("Bar%1").arg(id));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kImageSize, kImageSize));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QToolButton* CMyToolBar::AddButton(QAction* action, bool showText) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(iconSize());
    button->setToolButtonStyle(showText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    // A labelled button added while labels are hidden starts icon-only like the others. It is
    // still recorded, so a later SetLabelsShown(true) brings its text back.
    if (showText) {
        m_labelledButtons.append(button);
        if (!m_labelsShown) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
    // addWidget returns the widget action that holds the button on the bar; visibility is changed
    // on that action, not on the button.
    m_places[action].append(addWidget(button));
    return button;
}

QToolButton* CMyToolBar::AddDropDownArrow(QAction* owner) {
    auto* arrow = new QToolButton(this);
    arrow->setObjectName(QStringLiteral("DropDownArrow"));
    arrow->setIcon(CMyTheme::Icon(QStringLiteral("drop-arrow")));
    arrow->setIconSize(QSize(kArrowImageSize, kArrowImageSize));
    arrow->setAutoRaise(true);
    arrow->setFixedSize(kArrowWidth, kButtonHeight);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(owner->toolTip());
    arrow->setStatusTip(owner->statusTip());
    arrow->setEnabled(owner->isEnabled());
    // The arrow is the connection's context object, so the connection ends when the arrow is
    // destroyed.
    connect(owner, &QAction::changed, arrow, [arrow, owner] { arrow->setEnabled(owner->isEnabled()); });
    m_places[owner].append(addWidget(arrow));
    return arrow;
}

QToolButton* CMyToolBar::Button(QAction* action) const {
    // Arrows get an icon but no default action, so a non-null action never matches one. Returns
    // null when no button has this action.
    for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->defaultAction() == action) {
            return button;
        }
    }
    return nullptr;
}

void CMyToolBar::SetButtonVisible(QAction* action, bool visible) {
    for (QAction* place : m_places.value(action)) {
        place->setVisible(visible);
    }
}

bool CMyToolBar::IsButtonVisible(QAction* action) const {
    const QList<QAction*> places = m_places.value(action);
    // An action with no places counts as hidden. With a button and an arrow, both must be visible.
    return !places.isEmpty() &&
           std::all_of(places.begin(), places.end(), [](QAction* place) { return place->isVisible(); });
}

void CMyToolBar::SetLabelsShown(bool shown) {
    if (shown == m_labelsShown) {
        return;
    }
    // Takes the measurement while labels are still on; once buttons go icon-only, sizeHint would
    // report the narrower width.
    LabelledWidth();
    m_labelsShown = shown;
    for (QToolButton* button : m_labelledButtons) {
        button->setToolButtonStyle(shown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

int CMyToolBar::LabelledWidth() {
    // While labels are hidden this returns the last cached width, which is 0 if the bar was never
    // measured with labels shown.
    if (m_labelsShown) {
        m_labelledWidth = sizeHint().width();
    }
    return m_labelledWidth;
}

/*
 * Implements a scrolling view with its own two scroll bars inside a one-pixel border.
 * SetScrollSizes and resizes both lead to UpdateScrollBars, which decides which bars are needed,
 * places them, sets their ranges and steps, and reports a new client size through OnClientResized.
 * paintEvent draws the border, then shifts the painter by the scroll position and passes the
 * exposed part to OnDraw in content coordinates. Wheel and key input are turned into scroll bar
 * actions, and page actions use the page size given in SetScrollSizes.
 */
#include "toolkit/MyView.h"

#include "toolkit/MyTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

// The border is this thick on every side: the client area is inset by it, and ResizeClient adds it
// twice.
constexpr int kBorder = 1;
// Showing one scroll bar can make the other necessary, and a view that lays
// itself out again on a new client size can bring a bar back; this bounds the rounds.
constexpr int kMaxLayoutDepth = 4;

} // namespace

CMyView::CMyView(QWidget* parent)
    : CMyViewBase(parent), m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)) {
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        // Any scroll repaints only the client area; paintEvent reads the bars' current values.
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(m_client); });
    }
    connect(m_horizontal, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(m_horizontal, action, m_page.width()); });
    connect(m_vertical, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(m_vertical, action, m_page.height()); });
    // Holds until the first resize, when UpdateScrollBars replaces it.
    m_client = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void CMyView::SetScrollSizes(QSize content, QSize page, QSize line) {
    // A negative content size is clamped to 0.
    m_content = content.expandedTo(QSize(0, 0));
    m_page = page;
    m_line = line;
    UpdateScrollBars();
    update();
}

QPoint CMyView::ScrollPosition() const {
    return QPoint(m_horizontal->value(), m_vertical->value());
}

void CMyView::ScrollToPosition(QPoint position) {
    m_horizontal->setValue(position.x());
    m_vertical->setValue(position.y());
}

QRect CMyView::VisibleRect() const {
    return QRect(ScrollPosition(), m_client.size());
}

void CMyView::ResizeClient(QSize size) {
    resize(size + QSize(2 * kBorder, 2 * kBorder));
}

void CMyView::UpdateScrollBars() {
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool horizontal = false;
    bool vertical = false;
    // The second round settles the case where one bar's thickness makes the other necessary. For
    // example, with an inner area of 200 x 100, an extent of 16 and content of 190 x 150: round 0
    // gives no horizontal bar (190 <= 200) but a vertical one (150 > 100). Round 1 then compares
    // 190 > 184, so both bars are shown.
    for (int round = 0; round < 2; ++round) {
        horizontal = m_content.width() > inner.width() - (vertical ? extent : 0);
        vertical = m_content.height() > inner.height() - (horizontal ? extent : 0);
    }
    QRect client = inner.adjusted(0, 0, vertical ? -extent : 0, horizontal ? -extent : 0);
    // When the view is smaller than its border and bars, the client size is clamped to 0 rather
    // than going negative.
    client.setSize(client.size().expandedTo(QSize(0, 0)));

    m_horizontal->setGeometry(client.left(), client.top() + client.height(), client.width(), extent);
    m_vertical->setGeometry(client.left() + client.width(), client.top(), extent, client.height());
    // The range runs up to the part of the content that does not fit. For example, content 190
    // wide in a client 184 wide can scroll from 0 to 6.
    m_horizontal->setRange(0, qMax(0, m_content.width() - client.width()));
    m_vertical->setRange(0, qMax(0, m_content.height() - client.height()));
    m_horizontal->setPageStep(qMax(1, client.width()));
    m_vertical->setPageStep(qMax(1, client.height()));
    // With no line width given, the step is a tenth of the client width, at least 1; for example,
    // 184 gives 18.
    m_horizontal->setSingleStep(m_line.width() > 0 ? m_line.width() : qMax(1, client.width() / 10));
    m_vertical->setSingleStep(m_line.height() > 0 ? m_line.height() : qMax(1, client.height() / 10));
    m_horizontal->setVisible(horizontal);
    m_vertical->setVisible(vertical);

    // m_client is stored before the callback so OnClientResized sees the new size. The callback
    // may call SetScrollSizes and so return here; m_layoutDepth limits that nesting to
    // kMaxLayoutDepth levels.
    const bool resized = client.size() != m_client.size();
    m_client = client;
    if (resized && m_layoutDepth < kMaxLayoutDepth) {
        ++m_layoutDepth;
        OnClientResized();
        --m_layoutDepth;
    }
}

void CMyView::OnScrollAction(QScrollBar* bar, int action, int page) {
    // With no page size set, the bar keeps its own page step, which is the client size.
    if (page <= 0) {
        return;
    }
    // actionTriggered arrives before the action is applied, so setting the slider position here
    // replaces the bar's own page move with one configured page from the current value.
    if (action == QAbstractSlider::SliderPageStepAdd) {
        bar->setSliderPosition(bar->value() + page);
    } else if (action == QAbstractSlider::SliderPageStepSub) {
        bar->setSliderPosition(bar->value() - page);
    }
}

void CMyView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setPen(CMyTheme::ViewBorder());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Fills the square where the two bars meet, which neither bar covers.
    if (m_horizontal->isVisible() && m_vertical->isVisible()) {
        painter.fillRect(QRect(m_vertical->x(), m_horizontal->y(), m_vertical->width(), m_horizontal->height()),
                         palette().window());
    }
    const QRect exposed = event->rect() & m_client;
    // When only the border or the bars were exposed, OnDraw is not called.
    if (exposed.isEmpty()) {
        return;
    }
    painter.fillRect(exposed, palette().base());
    painter.setClipRect(exposed);
    // For example, with the client's top-left at (1,1) and a scroll position of (0,40), the origin
    // is (1,-39), so content point (0,40) is drawn at (1,1).
    const QPoint origin = m_client.topLeft() - ScrollPosition();
    painter.translate(origin);
    OnDraw(painter, exposed.translated(-origin));
}

void CMyView::resizeEvent(QResizeEvent* event) {
    CMyViewBase::resizeEvent(event);
    UpdateScrollBars();
}

void CMyView::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls vertically when that bar is shown, otherwise horizontally; with neither
    // bar shown, the event is dropped.
    QScrollBar* bar = m_vertical->isVisible() ? m_vertical : m_horizontal;
    if (bar->isVisible()) {
        QApplication::sendEvent(bar, event);
    }
}

void CMyView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        m_vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        m_vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        m_vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        m_vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Left:
        m_horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        m_horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Home:
        ScrollToPosition(QPoint(0, 0));
        break;
    case Qt::Key_End:
        // End goes to the bottom of the content and back to its left edge; setValue clamps both
        // values to the bars' ranges.
        ScrollToPosition(QPoint(0, m_vertical->maximum()));
        break;
    // Any other key goes on to the base view.
    default:
        CMyViewBase::keyPressEvent(event);
    }
}

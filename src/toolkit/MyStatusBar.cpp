/*
 * Status bar panes that paint themselves in three states. Normal shows plain text, Result shows
 * text on a left-to-right colour gradient stamped with the bar's clock, and Progress shows text
 * beside a percent bar. The bar's first pane stretches and receives prompts and results. Later
 * panes are permanent and fixed at their text's width. Results last for m_resultDuration, checked
 * by a repeating timer. A new prompt does not replace a result while the pointer is still where it
 * was when the result appeared, unless a popup is open.
 */
#include "toolkit/MyStatusBar.h"

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Width of a pane that does not fit its text, and the smallest width a progress bar is drawn at.
constexpr int kProgressBarWidth = 120;
constexpr int kFitPadding = 6;
constexpr int kBarHeightPadding = 8;

QString PercentText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

} // namespace

// A fitting pane gets a fixed width from its sizeHint. The other kind ignores its hint and takes
// whatever room the layout gives it.
CMyStatusPane::CMyStatusPane(int id, bool fitsText, QWidget* parent) : QWidget(parent), m_id(id), m_fitsText(fitsText) {
    setSizePolicy(fitsText ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CMyStatusPane::SetText(const QString& text) {
    // Text is capped at kMaxTextLength characters. An unchanged text returns early, without a
    // relayout or repaint.
    const QString cut = text.left(kMaxTextLength);
    if (cut == m_text) {
        return;
    }
    m_text = cut;
    if (m_fitsText) {
        // Only a fitting pane's size hint depends on its text.
        updateGeometry();
    }
    UpdateToolTip();
    update();
}

QString CMyStatusPane::ShownText() const {
    // When the pane is narrower than both margins, the room is clamped to 0 and the text is elided
    // away.
    const int room = width() - 2 * CMyStatusBar::kTextMargin;
    return fontMetrics().elidedText(m_text, Qt::ElideRight, qMax(0, room));
}

void CMyStatusPane::UpdateToolTip() {
    // The tooltip carries the full text only when it is cut short on screen.
    const QString tip = !m_text.isEmpty() && ShownText() != m_text ? m_text : QString();
    if (toolTip() != tip) {
        setToolTip(tip);
    }
}

// A new width can elide the text or show it whole, so the tooltip is recomputed.
void CMyStatusPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateToolTip();
}

void CMyStatusPane::SetNormal() {
    if (m_state != State::Normal) {
        m_state = State::Normal;
        update();
    }
}

// shownAt is a time from the bar's clock; OnExpiryTick compares it with the clock's current time.
void CMyStatusPane::SetResult(const QColor& left, const QColor& right, qint64 shownAt) {
    m_state = State::Result;
    m_left = left;
    m_right = right;
    m_resultShownAt = shownAt;
    update();
}

void CMyStatusPane::SetProgress(int percent) {
    m_state = State::Progress;
    // Percent is clamped to 0–100, so the filled part never leaves the bar.
    m_percent = qBound(0, percent, 100);
    update();
}

QSize CMyStatusPane::sizeHint() const {
    const int height = fontMetrics().height() + kBarHeightPadding;
    if (!m_fitsText) {
        return {kProgressBarWidth, height};
    }
    // For example, text 50 pixels wide with a margin of 4 gives a width of 50 + 6 + 8 = 64.
    return {fontMetrics().horizontalAdvance(m_text) + kFitPadding + 2 * CMyStatusBar::kTextMargin, height};
}

QSize CMyStatusPane::minimumSizeHint() const {
    // A pane that does not fit its text may shrink to zero width.
    return m_fitsText ? sizeHint() : QSize(0, sizeHint().height());
}

void CMyStatusPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    switch (m_state) {
    case State::Normal:
        PaintNormal(painter, area);
        break;
    case State::Result:
        PaintResult(painter, area);
        break;
    case State::Progress:
        PaintProgress(painter, area);
        break;
    }
    // Fitting panes get a separator line down their left edge, inset 3 pixels at top and bottom.
    if (m_fitsText) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(area.topLeft() + QPoint(0, 3), area.bottomLeft() - QPoint(0, 3));
    }
}

void CMyStatusPane::PaintNormal(QPainter& painter, const QRect& area) {
    const QRect textArea = area.adjusted(CMyStatusBar::kTextMargin, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // Disabled text gets an embossed look: a light copy one pixel down and right, under the
    // disabled colour.
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textArea.translated(1, 1), flags, ShownText());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textArea, flags, ShownText());
}

void CMyStatusPane::PaintResult(QPainter& painter, const QRect& area) {
    QLinearGradient gradient(area.topLeft(), area.topRight());
    gradient.setColorAt(0, m_left);
    gradient.setColorAt(1, m_right);
    painter.fillRect(area, gradient);
    painter.setPen(Qt::white);
    painter.drawText(area.adjusted(CMyStatusBar::kTextMargin, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

void CMyStatusPane::PaintProgress(QPainter& painter, const QRect& area) {
    const QString label = PercentText(m_percent);
    // The bar is at least kProgressBarWidth wide, or the label's width plus 6, but never wider
    // than the pane. For a 100-pixel pane the bar is 100 wide and the text area is 0 wide.
    const int barWidth = qMin(area.width(), qMax(kProgressBarWidth, fontMetrics().horizontalAdvance(label) + 6));
    // The text gives up its room first when the pane is narrow.
    const QRect textArea(area.left() + CMyStatusBar::kTextMargin, area.top(),
                         qMax(0, area.width() - barWidth - 2 * CMyStatusBar::kTextMargin), area.height());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));

    // The bar is right-aligned, one margin in from the right edge, with 3 pixels above and below.
    const QRect bar(area.right() - barWidth + 1 - CMyStatusBar::kTextMargin, area.top() + 3, barWidth,
                    area.height() - 6);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    // For example, a 120-pixel bar at 45% fills 120 * 45 / 100 = 54 pixels.
    const QRect filled(bar.left(), bar.top(), bar.width() * m_percent / 100, bar.height());
    painter.fillRect(filled, palette().color(QPalette::Highlight));

    // The label is drawn twice with complementary clips, so the part over the filled area uses the
    // highlighted text colour and the rest uses the normal colour.
    painter.save();
    painter.setClipRect(filled);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(bar, Qt::AlignCenter, label);
    painter.restore();
    // restore() has already removed the first clip before this clip is set.
    painter.setClipRegion(QRegion(bar).subtracted(QRegion(filled)));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(bar, Qt::AlignCenter, label);
}

CMyStatusBar::CMyStatusBar(QWidget* parent) : QStatusBar(parent) {
    // All result timestamps are milliseconds on this clock.
    m_clock.start();
    connect(&m_expiry, &QTimer::timeout, this, &CMyStatusBar::OnExpiryTick);
}

CMyStatusPane* CMyStatusBar::AddPane(int id, const QString& text) {
    // Only the first pane stretches and does not fit its text; every later pane fits its text.
    const bool first = m_panes.empty();
    auto* pane = new CMyStatusPane(id, !first, this);
    pane->SetText(text);
    if (first) {
        addWidget(pane, 1);
    } else {
        addPermanentWidget(pane);
    }
    m_panes.push_back(pane);
    return pane;
}

CMyStatusPane* CMyStatusBar::Pane(int index) const {
    // An index out of range gives nullptr, which the setters below treat as nothing to do.
    return index >= 0 && index < PaneCount() ? m_panes[size_t(index)] : nullptr;
}

CMyStatusPane* CMyStatusBar::PaneById(int id) const {
    for (CMyStatusPane* pane : m_panes) {
        if (pane->Id() == id) {
            return pane;
        }
    }
    return nullptr;
}

void CMyStatusBar::SetPaneText(int index, const QString& text) {
    CMyStatusPane* pane = Pane(index);
    // A pane showing progress keeps it until SetPaneProgress ends it.
    if (pane == nullptr || pane->PaneState() == CMyStatusPane::State::Progress) {
        return;
    }
    pane->SetNormal();
    pane->SetText(text);
}

void CMyStatusBar::ShowPrompt(const QString& prompt) {
    CMyStatusPane* pane = Pane(0);
    if (pane == nullptr) {
        return;
    }
    // A result stays on screen against the idle text. It gives way to a real prompt only once
    // PromptEndsResult says so.
    if (pane->PaneState() == CMyStatusPane::State::Result && (prompt.isEmpty() || !PromptEndsResult())) {
        return;
    }
    SetPaneText(0, prompt.isEmpty() ? m_idleText : prompt);
}

bool CMyStatusBar::PromptEndsResult() const {
    // An open popup, such as a menu, means its prompts should replace the result.
    if (QApplication::activePopupWidget() != nullptr) {
        return true;
    }
    const QPoint pointer = QCursor::pos();
    const QWidget* control = QApplication::widgetAt(pointer);
    // The pointer must have moved and be over a different widget, or over none, from where the
    // result was shown.
    return pointer != m_resultPointer && (control == nullptr || control != m_resultControl);
}

void CMyStatusBar::ShowResultColours(const QString& text, const QColor& left, const QColor& right) {
    CMyStatusPane* pane = Pane(0);
    if (pane == nullptr) {
        return;
    }
    // Records where the pointer was and which widget was under it, for PromptEndsResult.
    m_resultPointer = QCursor::pos();
    m_resultControl = QApplication::widgetAt(m_resultPointer);
    pane->SetText(text);
    pane->SetResult(left, right, m_clock.elapsed());
    if (!m_expiry.isActive()) {
        // The tick interval is half the duration, but at least 1000 ms. For example, 5000 gives
        // 2500 and 1500 gives 1000. A running timer is left as it is.
        m_expiry.start(m_resultDuration < 2000 ? 1000 : m_resultDuration / 2);
    }
}

void CMyStatusBar::SetPaneProgress(int index, int percent, const QString& text) {
    CMyStatusPane* pane = Pane(index);
    if (pane == nullptr) {
        return;
    }
    pane->SetText(text);
    // -1 and 100 both end the progress, and the pane goes back to plain text.
    if (percent == -1 || percent == 100) {
        pane->SetNormal();
    } else {
        pane->SetProgress(percent);
    }
}

void CMyStatusBar::OnExpiryTick() {
    const qint64 now = m_clock.elapsed();
    bool resultLeft = false;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        CMyStatusPane* pane = m_panes[i];
        if (pane->PaneState() != CMyStatusPane::State::Result) {
            continue;
        }
        // A result not yet m_resultDuration old keeps the timer running.
        if (now - pane->ResultShownAt() < m_resultDuration) {
            resultLeft = true;
            continue;
        }
        pane->SetNormal();
        // Only the first pane goes back to the idle text; other panes keep the result's text in
        // the normal style.
        if (i == 0) {
            pane->SetText(m_idleText);
        }
    }
    if (!resultLeft) {
        m_expiry.stop();
    }
}

// Same height formula as the panes', so the bar fits them exactly.
QSize CMyStatusBar::sizeHint() const {
    return {QStatusBar::sizeHint().width(), fontMetrics().height() + kBarHeightPadding};
}

#pragma once

#include "toolkit/MyViewBase.h"

#include <QSize>

class QPainter;
class QScrollBar;

// A view whose content may be larger than its window: it keeps the content
// size, scrolls it with scroll bars, the wheel and the keys, and paints the
// part of the content that needs it through OnDraw in content coordinates.
class CMyView : public CMyViewBase {
    Q_OBJECT
public:
    explicit CMyView(QWidget* parent = nullptr);

    // The content size, the step of a page (a click in a scroll bar's trough,
    // Page Up/Down) and of a line (arrow keys, the bars' arrows), in pixels. A
    // page step of 0 pages by the client size.
    void SetScrollSizes(QSize content, QSize page, QSize line);
    QSize ContentSize() const { return m_content; }

    // The content point shown at the client area's top-left corner.
    QPoint ScrollPosition() const;
    // Scrolls so that this content point is at the top-left corner, as far as the content allows.
    void ScrollToPosition(QPoint position);
    // The content shown in the client area, in content coordinates.
    QRect VisibleRect() const;
    // The area inside the border and the scroll bars, in the view's coordinates.
    QRect ClientRect() const { return m_client; }
    // Resizes the view so that its client area has this size while no scroll bar is shown.
    void ResizeClient(QSize size);

protected:
    // Draws the content inside rect (content coordinates). The painter is set
    // up for content coordinates and rect is already filled with the window colour.
    virtual void OnDraw(QPainter& painter, const QRect& rect) = 0;
    // The client area changed size, by a resize or a scroll bar coming or going.
    virtual void OnClientResized() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBars();
    void OnScrollAction(QScrollBar* bar, int action, int page);

    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    QSize m_content{0, 0};
    QSize m_page{0, 0};
    QSize m_line{0, 0};
    QRect m_client;
    int m_layoutDepth = 0;
};

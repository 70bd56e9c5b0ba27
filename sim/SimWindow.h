#pragma once

#include "sim/SimPty.h"

#include <QTimer>
#include <QWidget>

// The simulator's window: the terminal's screen inside a device bezel, scaled to
// the window with its aspect kept (the zoom keys size the window to a whole
// multiple), dimmed as the backlight is, with a status line (line rate and
// whether the host matches it, last command, slots used, backlight, touch).
class CSimWindow : public QWidget {
public:
    CSimWindow(CSimPty& pty, const QString& linkName, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Refresh();
    void SetZoom(int zoom);
    int FittingZoom() const;
    void SaveScreenshot();
    QRect ScreenRect() const;
    void PaintScreen(QPainter& painter) const;
    void PaintStatus(QPainter& painter) const;
    QString StatusText() const;

    CSimPty& m_pty;
    QString m_title;
    SimSnapshot m_snapshot;
    int m_zoom = 1;
    quint64 m_lastBytesHeard = 0;
    int m_activityTicks = 0; // ticks left of the traffic light's flash
    QTimer m_refresh;
};

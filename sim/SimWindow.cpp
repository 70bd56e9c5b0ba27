/*
 * Shows the simulated terminal in a desktop window. A timer copies a snapshot from the pty about
 * every 33 ms, and every paint works from that copy. ScreenRect places the screen in the room the
 * bezel and status line leave, PaintScreen draws and dims it, and PaintStatus draws the traffic
 * light and the status text. The zoom only resizes the window; the screen follows the window's
 * size.
 */
#include "sim/SimWindow.h"

#include "app/CheckedSave.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShortcut>

namespace {

constexpr int kBezel = 22;
constexpr int kStatusHeight = 30;
constexpr int kMaxZoom = 6;
constexpr int kRefreshMs = 33;
// Refresh ticks that the traffic light stays bright after bytes were last heard: 4 x 33 ms, about
// 130 ms.
constexpr int kActivityFlashTicks = 4;
// The part of the desktop the window may take when it picks its zoom.
constexpr double kDesktopShare = 0.7;

const QColor kBackground(0x17, 0x1a, 0x1f);
const QColor kBezelTop(0x3a, 0x3f, 0x48);
const QColor kBezelBottom(0x22, 0x25, 0x2b);
const QColor kStatusText(0xb8, 0xc0, 0xcc);
const QColor kLightIdle(0x2e, 0x8b, 0x57);
const QColor kLightActive(0x7c, 0xff, 0xb0);
const QColor kLightMismatch(0xff, 0xb0, 0x3b);
const QColor kLightDown(0xe5, 0x48, 0x4d);

} // namespace

CSimWindow::CSimWindow(CSimPty& pty, const QString& linkName, QWidget* parent)
    : QWidget(parent), m_pty(pty), m_snapshot(pty.Snapshot()) {
    const QString name = linkName.isEmpty()
                             ? QCoreApplication::translate("SimWindow", "VKT-A 模拟终端")
                             : QCoreApplication::translate("SimWindow", "VKT-A 模拟终端 (%1)").arg(linkName);
    m_title = QStringLiteral("%1 — %2").arg(name, pty.DevicePath());
    setWindowTitle(m_title);
    setAutoFillBackground(false);
    // The zoom must be known before the resize, since sizeHint multiplies the screen by it.
    m_zoom = FittingZoom();
    resize(sizeHint());

    auto* zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, this, [this] { SetZoom(m_zoom + 1); });
    auto* zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, this, [this] { SetZoom(m_zoom - 1); });
    auto* restart = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    // Restart is asked of the pty; the window sees its effect only through a later snapshot.
    connect(restart, &QShortcut::activated, this, [this] { m_pty.Restart(); });
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &CSimWindow::SaveScreenshot);

    connect(&m_refresh, &QTimer::timeout, this, &CSimWindow::Refresh);
    m_refresh.start(kRefreshMs);
}

QSize CSimWindow::sizeHint() const {
    const QSize screen = m_snapshot.screen.size() * m_zoom;
    // The bezel surrounds the screen on all four sides and the status line sits below it: 480 x
    // 272 at 2x gives 1004 x 618.
    return {screen.width() + 2 * kBezel, screen.height() + 2 * kBezel + kStatusHeight};
}

int CSimWindow::FittingZoom() const {
    const QScreen* desktop = QGuiApplication::primaryScreen();
    const QSize screen = m_snapshot.screen.size();
    if (desktop == nullptr || screen.isEmpty()) {
        return 1;
    }
    // Example: a 480 x 272 screen with 1920 x 1080 available gives room 1344 x 756; 3x needs 1440
    // wide, so the loop settles on 2x. The zoom stops at 1 even when 1x does not fit.
    const QSize room = desktop->availableSize() * kDesktopShare;
    int zoom = kMaxZoom;
    while (zoom > 1 && (screen.width() * zoom > room.width() || screen.height() * zoom > room.height())) {
        --zoom;
    }
    return zoom;
}

void CSimWindow::SetZoom(int zoom) {
    zoom = std::clamp(zoom, 1, kMaxZoom);
    // An unchanged zoom leaves the window alone, so a window resized by hand keeps its size when
    // the same zoom is picked again.
    if (zoom != m_zoom) {
        m_zoom = zoom;
        resize(sizeHint());
        update();
    }
}

void CSimWindow::Refresh() {
    const SimSnapshot next = m_pty.Snapshot();
    // Any change in the heard-byte count relights the flash; without traffic it fades by one tick
    // at a time.
    if (next.state.bytesHeard != m_lastBytesHeard) {
        m_lastBytesHeard = next.state.bytesHeard;
        m_activityTicks = kActivityFlashTicks;
    } else if (m_activityTicks > 0) {
        --m_activityTicks;
    }
    m_snapshot = next;
    update();
}

QRect CSimWindow::ScreenRect() const {
    // The screen fills the room the bezel and the status line leave, keeping its aspect.
    const QSize room(std::max(1, width() - 2 * kBezel), std::max(1, height() - kStatusHeight - 2 * kBezel));
    // Example: a 1000 x 600 window and a 480 x 272 screen give room 956 x 526. The height limits,
    // so the screen becomes 928 x 526 at x = 36, y = 22.
    const QSize size = m_snapshot.screen.size().scaled(room, Qt::KeepAspectRatio);
    const int x = (width() - size.width()) / 2;
    // Centred across the whole width, but vertically only within the room below the top bezel.
    const int y = kBezel + (room.height() - size.height()) / 2;
    return {QPoint(x, y), size};
}

void CSimWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect screen = ScreenRect();
    // The bezel reaches 16 pixels beyond the screen on each side, inside the 22-pixel margin.
    const QRectF bezel = QRectF(screen).adjusted(-kBezel + 6, -kBezel + 6, kBezel - 6, kBezel - 6);
    QLinearGradient shade(bezel.topLeft(), bezel.bottomLeft());
    shade.setColorAt(0, kBezelTop);
    shade.setColorAt(1, kBezelBottom);
    QPainterPath outline;
    outline.addRoundedRect(bezel, 12, 12);
    painter.fillPath(outline, shade);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 2));
    painter.drawRect(QRectF(screen).adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintScreen(painter);
    PaintStatus(painter);
}

void CSimWindow::PaintScreen(QPainter& painter) const {
    const QRect target = ScreenRect();
    // Whole multiples keep sharp pixels; any other scale is smoothed.
    const bool whole = target.width() % std::max(1, m_snapshot.screen.width()) == 0;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
    painter.drawImage(target, m_snapshot.screen);
    // A switched-off backlight leaves a faint picture, as on a real panel.
    const SimState& state = m_snapshot.state;
    const int light = state.backlightOn ? state.brightness : 12;
    // The overlay's alpha falls as the light rises. Brightness 255 gives 0, so there is no
    // dimming; a switched-off backlight gives 235 - 12 * 235 / 255 = 224.
    painter.fillRect(target, QColor(0, 0, 0, 235 - light * 235 / 255));
}

QString CSimWindow::StatusText() const {
    const SimState& s = m_snapshot.state;
    QStringList parts;
    parts << QStringLiteral("%1 bd").arg(s.rate);
    if (s.pendingRate > 0) {
        parts << QCoreApplication::translate("SimWindow", "重启后 %1 bd").arg(s.pendingRate);
    }
    // The host's rate appears only when it is known (above zero) and differs from the terminal's,
    // the same case that turns the light amber.
    if (m_snapshot.hostRate > 0 && m_snapshot.hostRate != s.rate) {
        parts << QCoreApplication::translate("SimWindow", "主机 %1 bd").arg(m_snapshot.hostRate);
    }
    if (s.uploading) {
        // A font library's expected length is -1, so it shows a byte count instead; a picture at
        // 76800 of 153600 bytes shows 50%.
        parts << (s.uploadExpected > 0
                      ? QCoreApplication::translate("SimWindow", "接收 %1%")
                            .arg(s.uploadReceived * 100 / s.uploadExpected)
                      : QCoreApplication::translate("SimWindow", "接收 %n 字节", nullptr, int(s.uploadReceived)));
    } else if (!s.lastCommand.isEmpty()) {
        parts << s.lastCommand;
    }
    parts << QCoreApplication::translate("SimWindow", "图片 %1/%2").arg(s.slotsUsed).arg(m_snapshot.slotCount);
    parts << (s.backlightOn ? QCoreApplication::translate("SimWindow", "背光 %1%").arg(s.brightness * 100 / 255)
                            : QCoreApplication::translate("SimWindow", "背光关"));
    if (s.touchMode != 0) {
        parts << QCoreApplication::translate("SimWindow", "触摸 %1").arg(s.touchMode);
    }
    return parts.join(QStringLiteral("   "));
}

void CSimWindow::PaintStatus(QPainter& painter) const {
    const QRect area(0, height() - kStatusHeight, width(), kStatusHeight);
    painter.fillRect(area, kBackground.darker(130));
    // Colour priority: a closed line is red, then a rate mismatch is amber, then recent traffic
    // shows bright green over idle green.
    QColor light = m_activityTicks > 0 ? kLightActive : kLightIdle;
    if (!m_snapshot.lineOpen) {
        light = kLightDown;
    } else if (m_snapshot.hostRate > 0 && m_snapshot.hostRate != m_snapshot.state.rate) {
        light = kLightMismatch;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(QPoint(14, area.center().y() + 1), 5, 5);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    painter.setPen(kStatusText);
    painter.drawText(area.adjusted(28, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(StatusText(), Qt::ElideRight, area.width() - 36));
}

void CSimWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (int zoom = 1; zoom <= kMaxZoom; ++zoom) {
        QAction* action = menu.addAction(QStringLiteral("%1×").arg(zoom), this, [this, zoom] { SetZoom(zoom); });
        action->setCheckable(true);
        action->setChecked(zoom == m_zoom);
    }
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("SimWindow", "保存屏幕图片…"), this, &CSimWindow::SaveScreenshot);
    QAction* restart =
        menu.addAction(QCoreApplication::translate("SimWindow", "重启终端"), this, [this] { m_pty.Restart(); });
    // The shortcut is only shown beside the item here; the key itself works through the QShortcut
    // made in the constructor.
    restart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    menu.exec(event->globalPos());
}

void CSimWindow::SaveScreenshot() {
    const QString path = QFileDialog::getSaveFileName(this, QCoreApplication::translate("SimWindow", "保存屏幕图片"),
                                                      QStringLiteral("screen.png"), QStringLiteral("PNG (*.png)"));
    QString reason;
    // A cancelled dialog gives an empty path, and nothing is written. A fresh snapshot is taken,
    // so the file holds the screen at this moment rather than at the last tick.
    if (!path.isEmpty() && !WriteImageChecked(path, m_pty.Snapshot().screen, "PNG", &reason)) {
        QMessageBox::warning(this, windowTitle(),
                             QCoreApplication::translate("SimWindow", "无法保存 %1：%2").arg(path, reason));
    }
}

/*
 * Composes a picture file fitted to the connected terminal's size and pixel format, shows it at a
 * chosen zoom, and sends or exports it. The four picture options are read from the settings store
 * in the constructor and written back in the destructor. Most changes end in ReloadPicture: Forget
 * clears the picture state, then OpenFittedPicture recomposes the file from a preset built out of
 * the current options. Upload monitor signals set m_progress, and OnDraw uses it to light the rows
 * already sent over a dimmed copy. ScaleOf and PictureRect give the drawn geometry used for
 * painting, the pixel tip and placing the progress dialog.
 */
#include "pictures/MyPictureView.h"

#include "app/ColorRef.h"
#include "app/SettingsStore.h"
#include "bars/BarStd.h"
#include "link/BulkSendMonitor.h"
#include "pictures/DlgExportPicture.h"
#include "pictures/MyPictureList.h"
#include "pictures/PictureExport.h"
#include "pictures/PictureTransfer.h"
#include "toolkit/CommandTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The constructor reads these keys and the destructor writes them, so both must use the same
// section and key names.
const QString kSection = QStringLiteral("Settings");
const QString kColourKey = QStringLiteral("PictureBkColor");
const QString kKeepAspectKey = QStringLiteral("PictureKeepAspectRatio");
const QString kDitherKey = QStringLiteral("PictureDither");
const QString kOrientationKey = QStringLiteral("PictureApplyOrientation");

} // namespace

CMyPictureView::CMyPictureView(CWorkbench& bench, IFrameHost& host, QWidget* parent)
    : CMyView(parent), m_bench(bench), m_host(host), m_settings(bench.Settings()) {
    // The window's Base colour is the default background only when the store holds no value.
    const quint32 windowColour = ColorRefFrom(palette().color(QPalette::Base));
    SetBackgroundColour(quint32(m_settings.GetInt(kSection, kColourKey, int(windowColour))));
    m_keepAspect = m_settings.GetInt(kSection, kKeepAspectKey, 1) != 0;
    // The clamp keeps a stored number outside the enum from becoming an invalid DitherKind: a
    // stored 7 becomes Ordered and a -1 becomes None.
    m_dither = DitherKind(std::clamp(m_settings.GetInt(kSection, kDitherKey, 0), 0, int(DitherKind::Ordered)));
    // When None is stored, m_lastDither keeps its default, so the dither button later turns on
    // Diffusion.
    if (m_dither != DitherKind::None) {
        m_lastDither = m_dither;
    }
    // Tracking makes mouseMoveEvent arrive without a pressed button, which the pixel tip needs.
    setMouseTracking(true);
    m_applyOrientation = m_settings.GetInt(kSection, kOrientationKey, 1) != 0;
    RegisterCommands();

    CBulkSendMonitor& monitor = m_bench.UploadMonitor();
    // The monitor reports uploads of every mode, so each handler acts only on picture uploads.
    // Using this as the context object drops the connections when the view is destroyed.
    connect(&monitor, &CBulkSendMonitor::UploadProgressed, this, [this](UploadMode mode, int total, int sent) {
        if (mode == UploadMode::Picture) {
            ShowUploadProgress(total, sent);
        }
    });
    connect(&monitor, &CBulkSendMonitor::UploadStarting, this, [this](UploadMode mode, QWidget* dialog) {
        // PictureRect gives a useful screen position only while the view is shown.
        if (mode == UploadMode::Picture && isVisible()) {
            PlaceProgressDialog(dialog);
        }
    });
    connect(&monitor, &CBulkSendMonitor::UploadEnded, this, [this](UploadMode mode) {
        if (mode == UploadMode::Picture) {
            // Zero sent fails the sent >= 1 test, so this sets m_progress to -1 and the plain
            // picture is drawn again.
            ShowUploadProgress(0, 0);
        }
    });
}

// The frame may already be partly gone when its child windows are destroyed;
// the settings store outlives it.
CMyPictureView::~CMyPictureView() {
    m_settings.WriteInt(kSection, kColourKey, int(m_background));
    m_settings.WriteInt(kSection, kKeepAspectKey, m_keepAspect ? 1 : 0);
    m_settings.WriteInt(kSection, kDitherKey, int(m_dither));
    m_settings.WriteInt(kSection, kOrientationKey, m_applyOrientation ? 1 : 0);
}

void CMyPictureView::RegisterCommands() {
    CCommandMap& map = Commands();
    // One enable test is shared by plain send, the slot range and send-and-save: each needs a
    // connection and a usable picture.
    const auto canSend = [this](CCmdUI& ui) { ui.Enable(m_bench.IsConnected() && HasUsablePicture()); };
    map.Add(
        kSendId, [this](int) { SendWithWaitCursor(-1); }, canSend);
    map.AddRange(
        kFirstSlotId, kLastSlotId, [this](int id) { SendWithWaitCursor(id - kFirstSlotId); }, canSend);
    map.Add(
        CBarStd::kSendAndSaveId, [this](int) { OpenSlotList(); }, canSend);
    AddFittingToggle(kKeepAspectId, m_keepAspect);
    map.Add(kBackgroundId, [this](int) { ChooseBackgroundColour(); });
    AddDitherCommands();
    AddFittingToggle(kOrientationId, m_applyOrientation);
    map.Add(
        kExportId, [this](int) { ChooseExportFile(); }, [this](CCmdUI& ui) { ui.Enable(HasUsablePicture()); });
}

// A checked command that flips one of the fitting choices and fits the picture again.
void CMyPictureView::AddFittingToggle(int id, bool& choice) {
    // The lambdas keep a reference to choice, so it must outlive the command. Both callers pass
    // members of this view.
    Commands().Add(
        id,
        [this, &choice](int) {
            choice = !choice;
            // Both toggles change how the file is fitted, so the picture is composed again rather
            // than just repainted.
            ReloadPicture();
        },
        [&choice](CCmdUI& ui) { ui.SetCheck(choice); });
}

// The button turns dithering off and on again with the kind chosen last; its menu chooses the kind.
void CMyPictureView::AddDitherCommands() {
    CCommandMap& map = Commands();
    // The button switches between None and the kind chosen last; it shows as checked for any kind
    // other than None.
    map.Add(
        kDitherId, [this](int) { SetDither(m_dither == DitherKind::None ? m_lastDither : DitherKind::None); },
        [this](CCmdUI& ui) { ui.SetCheck(m_dither != DitherKind::None); });
    const std::pair<int, DitherKind> kinds[] = {{kDitherNoneId, DitherKind::None},
                                                {kDitherDiffusionId, DitherKind::Diffusion},
                                                {kDitherOrderedId, DitherKind::Ordered}};
    for (const auto& [id, kind] : kinds) {
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // in C++17.
        map.Add(
            id, [this, kind = kind](int) { SetDither(kind); },
            [this, kind = kind](CCmdUI& ui) { ui.SetCheck(m_dither == kind); });
    }
}

void CMyPictureView::SetDither(DitherKind kind) {
    // A kind other than None is remembered even when it is already current, so the button turns
    // that kind back on later.
    if (kind != DitherKind::None) {
        m_lastDither = kind;
    }
    // The early return skips a costly recomposition when nothing changes.
    if (kind == m_dither) {
        return;
    }
    m_dither = kind;
    ReloadPicture();
}

PicturePreset CMyPictureView::CurrentPreset(const PixelLayout& layout, PictureExportKind format) const {
    PicturePreset preset;
    preset.keepAspect = m_keepAspect;
    preset.background = m_background;
    preset.dither = m_dither;
    preset.applyOrientation = m_applyOrientation;
    preset.layout = layout;
    preset.format = format;
    return preset;
}

bool CMyPictureView::HasUsablePicture() const {
    // A picture that exists but failed its last operation, or has a null image, counts as
    // unusable.
    return m_picture && m_picture->status == 0 && !m_picture->image.isNull();
}

bool CMyPictureView::OpenPicture(const QString& path, int width, int height) {
    // Negative sizes are refused; 0 x 0 asks for the picture's own size.
    if (path.isEmpty() || width < 0 || height < 0) {
        return false;
    }
    // A picture fitted while no terminal was known has the default pixel format;
    // one of the same size for a terminal of another format is composed again.
    const bool sameFormat = m_picture && m_picture->image.format() == m_bench.Link().Info().pixelFormat;
    // With the same path, size and pixel format, nothing is reloaded and only the current
    // picture's state is returned.
    if (path == m_path && QSize(width, height) == m_target && sameFormat) {
        return HasUsablePicture();
    }
    m_path = path;
    m_target = QSize(width, height);
    ReloadPicture();
    // The view scrolls back to the top left only when composition produced a picture.
    if (m_picture) {
        ScrollToPosition(QPoint(0, 0));
    }
    return HasUsablePicture();
}

void CMyPictureView::Forget() {
    m_path.clear();
    m_picture.reset();
    // Clearing the dimmed copy makes DimmedImage rebuild it from the next picture.
    m_dimmed = QImage();
    m_progress = -1;
    m_target = QSize(0, 0);
}

void CMyPictureView::ReloadPicture() {
    // The path and size are copied first because Forget clears the members.
    const QString path = m_path;
    const QSize requested = m_target;
    Forget();
    // Without a file there is nothing to compose, and nothing that failed to open.
    if (!path.isEmpty()) {
        const PictureFit fit =
            CurrentPreset({}, PictureExportKind::TerminalBytes).FitFor(requested, m_bench.Link().Info().pixelFormat);
        // A large photo takes a second or more to decode.
        CWaitCursor wait(m_bench.Reporter());
        // On failure m_picture stays empty and m_path stays cleared, so a later OpenPicture with
        // the same path composes again.
        m_picture = OpenFittedPicture(path, fit, m_bench.Reporter());
        if (m_picture) {
            m_path = path;
            // A 0 x 0 request takes the result's size; for example, a 320 x 240 picture gets
            // m_target 320 x 240. Any other request is kept as given.
            m_target = requested.width() == 0 && requested.height() == 0 ? m_picture->image.size() : requested;
        }
    }
    // Scroll sizes are updated even after a failure; with m_target 0 x 0 the content size is 0 x
    // 0.
    SetScrollSizes(ZoomedContentSize(), QSize(), QSize());
    repaint();
}

void CMyPictureView::ClosePicture(bool repaint) {
    Forget();
    SetScrollSizes(ZoomedContentSize(), QSize(), QSize());
    if (repaint) {
        this->repaint();
    }
}

bool CMyPictureView::SendToTerminal(int slot) {
    if (!HasUsablePicture() || !m_bench.IsConnected()) {
        return false;
    }
    return SendFittedPicture(*m_picture, m_path, slot, m_bench.DevCommands());
}

void CMyPictureView::OpenSlotList() {
    // From the menu the list opens where the arrow opens it, or over the view when the button is hidden.
    QRect below = m_host.ToolBarButtonScreenRect(kSendId);
    if (below.isEmpty()) {
        // The fallback is a 1 x 1 rectangle at the view's top left, in screen coordinates.
        below = QRect(mapToGlobal(QPoint(0, 0)), QSize(1, 1));
    }
    CMyPictureList::Open(below, m_host);
}

void CMyPictureView::SendWithWaitCursor(int slot) {
    CWaitCursor wait(m_bench.Reporter());
    SendToTerminal(slot);
}

bool CMyPictureView::SendPictureFile(IFrameHost& host, const QString& path, bool keepAspect, quint32 background,
                                     int slot) {
    // The shown view may be of another type; the cast then yields null and nothing is sent.
    auto* view = dynamic_cast<CMyPictureView*>(host.ShowPictureView());
    if (view == nullptr) {
        return false;
    }
    // The view's own options are saved so they can be put back after the batch send.
    const bool ownKeepAspect = view->m_keepAspect;
    const quint32 ownBackground = view->m_background;
    view->m_keepAspect = keepAspect;
    view->SetBackgroundColour(background);
    // The toolbar state and window are refreshed so they show the batch options before the slow
    // composition.
    host.UpdateCommandUi();
    host.Window().repaint();

    const CDevInfo& info = host.Workbench().Link().Info();
    view->m_path = path;
    // The target is the terminal's resolution as reported by the link.
    view->m_target = QSize(info.width, info.height);
    view->ReloadPicture();
    if (view->m_picture) {
        view->ScrollToPosition(QPoint(0, 0));
    }
    // The send happens only when composition gave a usable picture.
    const bool sent = view->HasUsablePicture() && view->SendToTerminal(slot);

    // Only the options are put back; the picture composed with the batch options stays in the
    // view.
    view->m_keepAspect = ownKeepAspect;
    view->SetBackgroundColour(ownBackground);
    return sent;
}

bool CMyPictureView::ExportTo(const QString& path, const PixelLayout& layout,
                              const std::optional<PicturePreset>& preset) {
    if (!HasUsablePicture()) {
        return false;
    }
    const QImage::Format format = m_bench.Link().Info().pixelFormat;
    std::optional<CFittedPicture> composed;
    if (preset) {
        // With a preset, the file is composed separately and m_picture is left untouched.
        composed = OpenFittedPicture(m_path, preset->FitFor(m_target, format), m_bench.Reporter());
        if (!composed) {
            return false;
        }
    }
    QString reason;
    // ExportPicture fills reason on failure, and the reason is shown together with the path.
    if (!ExportPicture(composed ? *composed : *m_picture, format, path, &reason, layout)) {
        m_bench.Reporter().ShowResultText(
            ResultKind::Failure, QCoreApplication::translate("MyPictureView", "图象导出失败 %1：%2").arg(path, reason));
        return false;
    }
    m_bench.Reporter().ShowResultText(ResultKind::Success,
                                      QCoreApplication::translate("MyPictureView", "图象已导出 %1").arg(path));
    return true;
}

// The picture's own name and folder, with the options the view holds.
void CMyPictureView::ChooseExportFile() {
    // The dialog starts from the view's current options and picture path.
    CDlgExportPicture dialog(m_settings, m_bench.Reporter(), CurrentPreset({}, PictureExportKind::TerminalBytes),
                             m_path, &m_host.Window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CWaitCursor wait(m_bench.Reporter());
    // ExportTo reports the outcome itself, so its return value is not needed here.
    ExportTo(dialog.Path(), dialog.Layout(), dialog.ChosenPreset());
}

void CMyPictureView::SetBackgroundColour(quint32 colour) {
    if (colour == m_background) {
        return;
    }
    m_background = colour;
    // The host is told only about real changes, because of the early return above.
    m_host.ShowPictureBackground(colour);
}

void CMyPictureView::ChooseBackgroundColour() {
    // kNoBackground names no colour, so the dialog starts at white.
    QColorDialog dialog(m_background == kNoBackground ? QColor(Qt::white) : ColorFromRef(m_background),
                        &m_host.Window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const quint32 chosen = ColorRefFrom(dialog.selectedColor());
    // The background takes part in fitting, so a new colour recomposes the picture.
    if (chosen != m_background) {
        SetBackgroundColour(chosen);
        ReloadPicture();
    }
}

void CMyPictureView::ShowUploadProgress(int total, int sent) {
    // For example, with total 1000: sent 0 gives -1, sent 500 gives 500, and sent 1200 gives -1.
    m_progress = sent >= 1 && sent <= total ? sent : -1;
    // repaint draws at once, while update would wait for the event loop to run.
    repaint();
}

void CMyPictureView::OnInitialUpdate() {
    SetScrollSizes(QSize(0, 0), QSize(), QSize());
}

void CMyPictureView::OnActivateView(bool activate, CMyViewBase*, CMyViewBase*) {
    // The send button is shown only while this view is active.
    m_host.ShowToolBarButton(kSendId, activate);
    if (!activate) {
        if (QAction* keepAspect = m_host.CommandTable().Action(kKeepAspectId)) {
            keepAspect->setChecked(false);
        }
    }
}

// The dimmed copy is built once per picture. It needs m_picture, which OnDraw guarantees by
// checking HasUsablePicture first.
const QImage& CMyPictureView::DimmedImage() {
    if (m_dimmed.isNull()) {
        m_dimmed = m_picture->image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < m_dimmed.height(); ++y) {
            auto* pixel = reinterpret_cast<QRgb*>(m_dimmed.scanLine(y));
            for (int x = 0; x < m_dimmed.width(); ++x) {
                // Shifting right by 1 halves every channel, and the mask clears bits spilled from
                // the channel above while alpha is kept: 0xFF804020 becomes 0xFF402010.
                pixel[x] = (pixel[x] & 0xFF000000) | ((pixel[x] >> 1) & 0x007F7F7F);
            }
        }
    }
    return m_dimmed;
}

namespace {

// These are the only zoom values SetZoom accepts; kZoomFit is 0.
constexpr int kZoomLevels[] = {CMyPictureView::kZoomFit, 1, 2, 4};

} // namespace

double CMyPictureView::ScaleOf(int zoom) const {
    if (zoom != kZoomFit) {
        // Zoom levels other than fit are whole-number scales.
        return zoom;
    }
    if (m_target.isEmpty()) {
        // An empty target, such as 0 x 0 after Forget, gives 1.0 and avoids dividing by zero.
        return 1.0;
    }
    // Room for the outline on every side.
    const QSize room = ClientRect().size() - QSize(2, 2);
    // For example, a 402 x 302 client leaves 400 x 300 of room; an 800 x 400 target gives min(0.5,
    // 0.75) = 0.5. The 0.01 floor keeps the scale positive in a tiny window.
    return qMax(0.01, qMin(double(room.width()) / m_target.width(), double(room.height()) / m_target.height()));
}

double CMyPictureView::Scale() const {
    return ScaleOf(m_zoom);
}

QSize CMyPictureView::ZoomedContentSize() const {
    // Fitting needs no scrolling; otherwise the target is multiplied, so 320 x 240 at zoom 2 gives
    // 640 x 480.
    return m_zoom == kZoomFit ? QSize(0, 0) : m_target * m_zoom;
}

void CMyPictureView::SetZoom(int zoom) {
    // Values outside kZoomLevels, such as 3, are ignored.
    if (zoom == m_zoom || std::find(std::begin(kZoomLevels), std::end(kZoomLevels), zoom) == std::end(kZoomLevels)) {
        return;
    }
    m_zoom = zoom;
    SetScrollSizes(ZoomedContentSize(), QSize(), QSize());
    update();
}

void CMyPictureView::StepZoom(int direction) {
    const double current = Scale();
    int chosen = m_zoom;
    double chosenScale = 0;
    for (int zoom : kZoomLevels) {
        const double scale = ScaleOf(zoom);
        // The 1e-9 tolerance keeps a level whose scale equals the current one from counting as a
        // step.
        const bool beyond = direction > 0 ? scale > current + 1e-9 : scale < current - 1e-9;
        // While chosen still equals m_zoom, no candidate has been taken yet. After that, only a
        // level closer to the current scale replaces it. With fit at scale 3 and zoom 2, stepping
        // up picks fit over 4. When no level lies beyond, SetZoom gets m_zoom and returns early.
        const bool nearer = chosen == m_zoom || (direction > 0 ? scale < chosenScale : scale > chosenScale);
        if (beyond && nearer) {
            chosen = zoom;
            chosenScale = scale;
        }
    }
    SetZoom(chosen);
}

QRect CMyPictureView::PictureRect() const {
    const QSize client = ClientRect().size();
    const QSize shown = (QSizeF(m_target) * Scale()).toSize();
    // A smaller picture is centred, and a larger one is pinned at 0 so scrolling reaches all of
    // it. For example, a 500 x 400 client with 320 x 240 shown gives an offset of (90, 80).
    const QPoint at(qMax(0, (client.width() - shown.width()) / 2), qMax(0, (client.height() - shown.height()) / 2));
    return QRect(ClientRect().topLeft() + at - ScrollPosition(), shown);
}

void CMyPictureView::OnClientResized() {
    if (m_zoom == kZoomFit) {
        update();
    }
}

void CMyPictureView::mouseMoveEvent(QMouseEvent* event) {
    ShowPixelUnder(event->position().toPoint());
    CMyView::mouseMoveEvent(event);
}

void CMyPictureView::leaveEvent(QEvent* event) {
    // Leaving the view sends a point meant to clear the pixel tip.
    ShowPixelUnder(QPoint(-1, -1));
    CMyView::leaveEvent(event);
}

// "(12, 34) 原色 #FF8040 → 终端 0xFC08": what the terminal shows there and why.
void CMyPictureView::ShowPixelUnder(QPoint position) {
    QString tip;
    const QRect shown = PictureRect();
    if (HasUsablePicture() && shown.contains(position) && Scale() > 0) {
        // View coordinates become picture pixels: at scale 2 with shown.left 10, x = 31 gives
        // pixel (31 - 10) / 2 = 10.
        const QPoint pixel(int((position.x() - shown.left()) / Scale()), int((position.y() - shown.top()) / Scale()));
        if (const std::optional<PixelReading> reading = ReadPixel(*m_picture, pixel)) {
            const auto hex = [](quint32 value, int digits) {
                return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
            };
            tip = QCoreApplication::translate("MyPictureView", "(%1, %2) 原色 #%3 → 终端 0x%4")
                      .arg(pixel.x())
                      .arg(pixel.y())
                      .arg(hex(reading->source & 0xFFFFFF, 6), hex(reading->terminalValue, reading->bitsPerPixel / 4));
        }
    }
    // The event is sent only when the text changes, not on every mouse move.
    if (tip == m_pixelTip) {
        return;
    }
    m_pixelTip = tip;
    // A status tip goes where menu prompts go; an empty one gives the pane back.
    QStatusTipEvent statusTip(tip);
    QCoreApplication::sendEvent(&m_host.Window(), &statusTip);
}

void CMyPictureView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A positive angle zooms in; every Ctrl+wheel event is consumed even when the zoom cannot
        // step.
        StepZoom(event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
        return;
    }
    CMyView::wheelEvent(event);
}

void CMyPictureView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // Equal also zooms in, because it is the plus key pressed without Shift.
        case Qt::Key_Equal:
            StepZoom(1);
            return;
        case Qt::Key_Minus:
            StepZoom(-1);
            return;
        default:
            break;
        }
    }
    CMyView::keyPressEvent(event);
}

void CMyPictureView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QList<QPair<int, QString>> items = {
        {kZoomFit, QCoreApplication::translate("MyPictureView", "适应窗口(&F)")},
        {1, QCoreApplication::translate("MyPictureView", "原始大小(&1)\tCtrl+-")},
        {2, QCoreApplication::translate("MyPictureView", "放大 2 倍(&2)")},
        {4, QCoreApplication::translate("MyPictureView", "放大 4 倍(&4)\tCtrl++")}};
    for (const auto& [zoom, text] : items) {
        QAction* action = menu.addAction(text);
        action->setCheckable(true);
        action->setChecked(zoom == m_zoom);
        // The init-capture copies the structured binding so the action keeps its own zoom value.
        connect(action, &QAction::triggered, this, [this, zoom = zoom] { SetZoom(zoom); });
    }
    menu.exec(event->globalPos());
}

QPoint CMyPictureView::ProgressDialogPlace(const QRect& picture, QSize dialog, const QRect& screen) {
    constexpr int kGap = 8;
    // QRect::center rounds down, and right() and bottom() are the last pixels inside, so + 1 is
    // the first pixel outside.
    const int centredX = picture.center().x() - dialog.width() / 2;
    const int centredY = picture.center().y() - dialog.height() / 2;
    const QPoint candidates[] = {
        {centredX, picture.bottom() + 1 + kGap},
        {picture.right() + 1 + kGap, centredY},
        {picture.left() - kGap - dialog.width(), centredY},
        {centredX, picture.top() - kGap - dialog.height()},
    };
    for (const QPoint& at : candidates) {
        // The first candidate whose whole rectangle lies on the screen is used, in the order
        // below, right, left, above.
        if (screen.contains(QRect(at, dialog))) {
            return at;
        }
    }
    // The dialog's bottom right corner meets the screen's bottom right corner.
    return screen.bottomRight() - QPoint(dialog.width() - 1, dialog.height() - 1);
}

void CMyPictureView::PlaceProgressDialog(QWidget* dialog) {
    const QRect picture(mapToGlobal(PictureRect().topLeft()), PictureRect().size());
    const QScreen* screen = this->screen();
    // With no picture or no screen, the dialog keeps the position it already has.
    if (picture.isEmpty() || screen == nullptr) {
        return;
    }
    dialog->adjustSize();
    // The dialog is not shown yet, so it has no frame: it will get the title bar and
    // borders the window manager gave the main window, and all of it must fit the screen.
    const QWidget* shown = window();
    // The frame size is the top-level window's frame geometry minus its client size.
    const QSize frame = shown->frameGeometry().size() - shown->size();
    const QPoint at = ProgressDialogPlace(picture, dialog->size() + frame, screen->availableGeometry());
    dialog->move(at);
}

void CMyPictureView::OnDraw(QPainter& painter, const QRect&) {
    if (!HasUsablePicture()) {
        return;
    }
    // This undoes the client origin and scroll offset that PictureRect added.
    const QRect shown = PictureRect().translated(ScrollPosition() - ClientRect().topLeft());
    const QImage& image = m_picture->image;
    painter.save();
    painter.translate(shown.topLeft());
    // The scale maps the target-sized image onto shown, so drawing at (0, 0) fills it.
    painter.scale(double(shown.width()) / m_target.width(), double(shown.height()) / m_target.height());
    // A progress of -1 or 0 draws the picture plain.
    if (m_progress <= 0) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        painter.drawImage(QPoint(0, 0), DimmedImage());
        // Bytes per row are width times depth divided by 8. For example, 240 pixels at 16 bits is
        // 480 bytes, so 48000 bytes sent lights 100 rows, capped at the target height.
        const int rowLength = m_target.width() * image.depth() / 8;
        const int rowsSent = rowLength > 0 ? qMin(m_target.height(), m_progress / rowLength) : 0;
        if (rowsSent > 0) {
            painter.drawImage(QPoint(0, 0), image, QRect(0, 0, image.width(), rowsSent));
        }
    }
    painter.restore();
    // On paper of the window's own colour the terminal's edge would not show.
    if (m_background == ColorRefFrom(palette().color(QPalette::Base))) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        // The -1 offset on the top left places the outline just outside the picture's top and left
        // edges.
        painter.drawRect(shown.adjusted(-1, -1, 0, 0));
    }
}

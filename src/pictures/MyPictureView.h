#pragma once

#include "pictures/FittedPicture.h"
#include "pictures/PicturePreset.h"
#include "toolkit/MyView.h"
#include "workbench/FileViews.h"

#include <optional>

class CSettingsStore;
class CWorkbench;
class IFrameHost;

// Shows the current picture exactly as the terminal will show it (fitted to its
// resolution and converted to its pixel format), centred and never scaled, holds
// the two picture settings, sends the picture with or without storing it in a
// slot, and draws an upload's progress on the picture itself.
class CMyPictureView : public CMyView, public IPictureFileView {
    Q_OBJECT
public:
    static constexpr int kSendId = 32901;
    static constexpr int kKeepAspectId = 32902;
    static constexpr int kBackgroundId = 32903;
    static constexpr int kDitherId = 32904;
    static constexpr int kDitherNoneId = 32908;
    static constexpr int kDitherDiffusionId = 32909;
    static constexpr int kDitherOrderedId = 32910;
    static constexpr int kOrientationId = 32905;
    static constexpr int kExportId = 32906;
    // Commands kFirstSlotId + n send the picture and store it in slot n.
    static constexpr int kFirstSlotId = 33000;
    static constexpr int kLastSlotId = 34500;

    // Reads "PictureBkColor", "PictureKeepAspectRatio", "PictureDither" and
    // "PictureApplyOrientation" of section "Settings".
    CMyPictureView(CWorkbench& bench, IFrameHost& host, QWidget* parent = nullptr);
    // Writes the settings back.
    ~CMyPictureView() override;

    // Fits the picture to width x height (0 x 0: its own size); the same path and
    // size again changes nothing. True when the view holds a usable picture.
    bool OpenPicture(const QString& path, int width, int height) override;
    // Composes the current path again with the current size and settings; a failure
    // is reported and leaves the view empty.
    void ReloadPicture();
    void ClosePicture(bool repaint = true) override;
    // Sends the picture to the connected terminal, storing it in slot (-1: show only),
    // and reports how it ended. False, with nothing sent, without a usable picture or an open port.
    bool SendToTerminal(int slot);
    // The batch step: shows the picture view, composes the file anew with these
    // settings, sends it, then puts the view's own settings back. True when both worked.
    static bool SendPictureFile(IFrameHost& host, const QString& path, bool keepAspect, quint32 background, int slot);

    QString PicturePath() const override { return m_path; }
    // A picture whose last imaging operation succeeded.
    bool HasUsablePicture() const;
    const std::optional<CFittedPicture>& Picture() const { return m_picture; }
    QSize TargetSize() const { return m_target; }
    bool KeepAspect() const { return m_keepAspect; }
    bool Dither() const { return m_dither != DitherKind::None; }
    DitherKind DitherMode() const { return m_dither; }
    // The picture options as a preset, with this layout and output kind.
    PicturePreset CurrentPreset(const PixelLayout& layout, PictureExportKind format) const;
    bool ApplyOrientation() const { return m_applyOrientation; }
    // Writes what the terminal would get (.bin), it as a C header (.h) or the preview
    // (.png), chosen by the extension, in this layout, and reports how it ended.
    // With a preset the file is composed anew with the preset's options (the view's
    // own stay). False without a usable picture.
    bool ExportTo(const QString& path, const PixelLayout& layout = {},
                  const std::optional<PicturePreset>& preset = std::nullopt);
    quint32 BackgroundColour() const { return m_background; }
    // Bytes of the running upload already sent; -1 when no progress is shown.
    int Progress() const { return m_progress; }
    // Shows the bytes sent so far (1 … total) on the picture, or no progress for any other value.
    void ShowUploadProgress(int total, int sent);

    // Zoom: kZoomFit fits the picture into the window, 1, 2 and 4 enlarge it so many times.
    static constexpr int kZoomFit = 0;
    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);
    // The scale the picture is drawn at, after fitting.
    double Scale() const;
    // Where the terminal's area is drawn, in the view's coordinates.
    QRect PictureRect() const;
    // Where a dialog of this size goes so that it leaves the picture (screen
    // coordinates) uncovered: below it, else right of it, left of it, above it;
    // when none fits the screen, the screen's bottom right corner.
    static QPoint ProgressDialogPlace(const QRect& picture, QSize dialog, const QRect& screen);

    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CMyViewBase* activated, CMyViewBase* deactivated) override;

protected:
    void OnDraw(QPainter& painter, const QRect& rect) override;
    void OnClientResized() override;
    void wheelEvent(QWheelEvent* event) override;
    // The source colour and the terminal's value of the pixel under the pointer, in the status bar.
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RegisterCommands();
    void AddFittingToggle(int id, bool& choice);
    void AddDitherCommands();
    void SetDither(DitherKind kind);
    void ShowPixelUnder(QPoint position);
    void Forget();
    void SetBackgroundColour(quint32 colour);
    void ChooseBackgroundColour();
    void SendWithWaitCursor(int slot);
    void ChooseExportFile();
    // The picture list, for the keyboard's way to it.
    void OpenSlotList();
    const QImage& DimmedImage();
    // The next zoom towards a larger (+1) or smaller (-1) picture.
    void StepZoom(int direction);
    double ScaleOf(int zoom) const;
    QSize ZoomedContentSize() const;
    // The upload's progress dialog goes beside the picture, not over the rows it lights up.
    void PlaceProgressDialog(QWidget* dialog);

    CWorkbench& m_bench;
    IFrameHost& m_host;
    CSettingsStore& m_settings;
    int m_progress = -1;
    bool m_keepAspect = true;
    DitherKind m_dither = DitherKind::None;
    // The kind the dither button turns on again.
    DitherKind m_lastDither = DitherKind::Diffusion;
    QString m_pixelTip;
    bool m_applyOrientation = true;
    quint32 m_background = kNoBackground;
    std::optional<CFittedPicture> m_picture;
    QSize m_target{1, 1};
    QString m_path;
    QImage m_dimmed;
    int m_zoom = 1;
};

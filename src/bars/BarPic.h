#pragma once

#include "toolkit/MyToolBar.h"

#include <QtGlobal>

class CCommandTable;

// The picture toolbar: keep the aspect ratio, the background colour whose button
// shows the colour itself, dithering (its arrow chooses the kind), the stored
// orientation, and export.
class CBarPic : public CMyToolBar {
    Q_OBJECT
public:
    static constexpr int kId = 1004;
    static constexpr int kKeepAspectId = 32902;
    static constexpr int kBackgroundId = 32903;
    static constexpr int kDitherId = 32904;
    static constexpr int kOrientationId = 32905;
    static constexpr int kExportId = 32906;
    // The dither button's menu: none, error diffusion, ordered.
    static constexpr int kDitherNoneId = 32908;
    static constexpr int kDitherDiffusionId = 32909;
    static constexpr int kDitherOrderedId = 32910;

    CBarPic(CCommandTable& commands, QWidget* parent);

    // Redraws the background button's image as a square of the colour (0x00BBGGRR).
    void ShowBackgroundColour(quint32 colorRef);

private:
    CCommandTable& m_commands;
};

/*
 * Builds the picture toolbar from the command table's actions, in a fixed order. The dither button
 * gets a menu of the three dither kinds in MenuButtonPopup mode, so the button runs its own
 * command and its arrow opens the menu. ShowBackgroundColour repaints the background command's
 * icon as a square of the given colour.
 */
#include "bars/BarPic.h"

#include "app/ColorRef.h"
#include "toolkit/CommandTable.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kSwatchInset = 6;

} // namespace

CBarPic::CBarPic(CCommandTable& commands, QWidget* parent)
    : CMyToolBar(kId, QCoreApplication::translate("BarPic", "图象"), parent), m_commands(commands) {
    for (int id : {kKeepAspectId, kBackgroundId, kDitherId, kOrientationId, kExportId}) {
        QToolButton* button = AddButton(commands.Action(id), true);
        // The menu is added only when AddButton returned a button.
        if (id == kDitherId && button != nullptr) {
            auto* kinds = new QMenu(button);
            for (int kind : {kDitherNoneId, kDitherDiffusionId, kDitherOrderedId}) {
                kinds->addAction(commands.Action(kind));
            }
            button->setMenu(kinds);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

void CBarPic::ShowBackgroundColour(quint32 colorRef) {
    QAction* action = m_commands.Action(kBackgroundId);
    if (action == nullptr) {
        return;
    }
    // The pixmap has the screen's device pixel ratio while painting stays in logical units, so at
    // a ratio of 2 it holds twice the pixels on each side and stays sharp.
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(kImageSize, kImageSize) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The 6-unit inset on every side leaves a transparent border around the square.
    const QRect swatch(kSwatchInset, kSwatchInset, kImageSize - 2 * kSwatchInset, kImageSize - 2 * kSwatchInset);
    painter.fillRect(swatch, ColorFromRef(colorRef));
    painter.end();
    action->setIcon(QIcon(image));
}

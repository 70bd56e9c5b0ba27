#include "bars/BarPic.h"

#include "app/ColorRef.h"
#include "toolkit/CommandTable.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchInset = 6;

} // namespace

CBarPic::CBarPic(CCommandTable& commands, QWidget* parent)
    : CMyToolBar(kId, QCoreApplication::translate("BarPic", "图象"), parent), m_commands(commands) {
    for (int id : {kKeepAspectId, kBackgroundId, kDitherId, kOrientationId, kExportId}) {
        AddButton(commands.Action(id), true);
    }
}

void CBarPic::ShowBackgroundColour(quint32 colorRef) {
    QAction* action = m_commands.Action(kBackgroundId);
    if (action == nullptr) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(kImageSize, kImageSize) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect swatch(kSwatchInset, kSwatchInset, kImageSize - 2 * kSwatchInset, kImageSize - 2 * kSwatchInset);
    painter.fillRect(swatch, ColorFromRef(colorRef));
    painter.end();
    action->setIcon(QIcon(image));
}

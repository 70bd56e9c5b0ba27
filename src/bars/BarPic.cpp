#include "bars/BarPic.h"

#include "frame/CommandTable.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchInset = 6;

QColor FromColorRef(quint32 colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

} // namespace

CBarPic::CBarPic(CCommandTable& commands, QWidget* parent)
    : CMyToolBar(kId, QStringLiteral("图象"), parent), m_commands(commands) {
    for (int id : {kKeepAspectId, kBackgroundId}) {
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
    painter.fillRect(swatch, FromColorRef(colorRef));
    painter.end();
    action->setIcon(QIcon(image));
}

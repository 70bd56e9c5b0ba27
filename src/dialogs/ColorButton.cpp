#include "dialogs/ColorButton.h"

#include <QPainter>
#include <QPixmap>

CColorButton::CColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    connect(this, &QPushButton::clicked, this, &CColorButton::Choose);
    UpdateSwatch();
}

void CColorButton::SetColor(quint32 color) {
    m_color = color;
    UpdateSwatch();
}

QColor CColorButton::ToQColor(quint32 color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

quint32 CColorButton::FromQColor(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

void CColorButton::Choose() {
    if (const std::optional<quint32> chosen = m_chooser(this, Color())) {
        SetColor(*chosen);
    }
}

void CColorButton::UpdateSwatch() {
    const int side = fontMetrics().height();
    QPixmap swatch(side * 2, side);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBrush(m_color == kNoColor ? QBrush(Qt::NoBrush) : QBrush(ToQColor(m_color)));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIconSize(swatch.size());
    setIcon(QIcon(swatch));
}

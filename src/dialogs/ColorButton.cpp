/*
 * A push button showing a colour swatch icon, redrawn on every SetColor. A click runs the
 * replaceable chooser, and only a chosen colour is stored and reported through the changed
 * callback.
 */
#include "dialogs/ColorButton.h"

#include "app/ColorRef.h"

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

void CColorButton::Choose() {
    // The chooser starts from Color(), so a button with no colour offers black.
    if (const std::optional<quint32> chosen = m_chooser(this, Color())) {
        SetColor(*chosen);
        if (m_changed) {
            m_changed();
        }
    }
}

// The swatch is twice the font height wide. With no colour only its outline is drawn, in the
// button text colour. The rectangle shrinks by one pixel so the outline stays inside the pixmap.
void CColorButton::UpdateSwatch() {
    const int side = fontMetrics().height();
    QPixmap swatch(side * 2, side);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBrush(m_color == kNoColor ? QBrush(Qt::NoBrush) : QBrush(ColorFromRef(m_color)));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIconSize(swatch.size());
    setIcon(QIcon(swatch));
}

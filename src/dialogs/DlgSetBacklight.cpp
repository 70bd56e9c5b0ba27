/*
 * A backlight dialog. Two buttons switch the light on and off through the link. A slider covers
 * the terminal's reported brightness range and starts at its maximum. Moves of the slider and its
 * release both send the slider position through SetBrightness. The dialog derives from
 * CDlgEnterCloses, so Enter closes it unless a focused button takes the key.
 */
#include "dialogs/DlgSetBacklight.h"

#include "dialogs/ControlId.h"
#include "link/DevLink.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

CDlgSetBacklight::CDlgSetBacklight(CDevLink& link, QWidget* parent) : CDlgEnterCloses(parent), m_link(link) {
    setWindowTitle(QCoreApplication::translate("DlgSetBacklight", "背光设置"));
    auto* on =
        WithControlId(new QPushButton(QCoreApplication::translate("DlgSetBacklight", "开启背光(&N)"), this), 8040);
    auto* off =
        WithControlId(new QPushButton(QCoreApplication::translate("DlgSetBacklight", "关闭背光(&F)"), this), 8041);
    connect(on, &QPushButton::clicked, this, [this] { m_link.BacklightOn(); });
    connect(off, &QPushButton::clicked, this, [this] { m_link.BacklightOff(); });

    m_slider = WithControlId(new QSlider(Qt::Horizontal, this), 8042);
    const CDevInfo& info = m_link.Info();
    m_slider->setRange(info.brightnessMin, info.brightnessMax);
    m_slider->setValue(info.brightnessMax);
    // Connected only now: putting the slider at the maximum sends nothing.
    connect(m_slider, &QSlider::valueChanged, this, &CDlgSetBacklight::SendBrightness);
    // Release sends the position once more, after any sends made while the slider was moving.
    connect(m_slider, &QSlider::sliderReleased, this, &CDlgSetBacklight::SendBrightness);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(on);
    buttons->addWidget(off);
    auto* brightness = new QHBoxLayout;
    brightness->addWidget(new QLabel(QCoreApplication::translate("DlgSetBacklight", "亮度调节："), this));
    brightness->addWidget(m_slider, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(brightness);
    // The width is set to 48 average characters so the slider gets room beside its label.
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
}

// The slider's position is read, not a value carried by the signal, so both connected signals can
// share this slot.
void CDlgSetBacklight::SendBrightness() {
    m_link.SetBrightness(m_slider->sliderPosition());
}

/*
 * Shows one radio per touch mode, each keyed in its button group by its value in settings, and
 * three buttons that act at once: send the mode, start calibration, and open the touch
 * demonstration modally. The stored mode is checked on opening, falling back to touch off. done
 * stores the checked mode on every close.
 */
#include "dialogs/DlgSetTouch.h"

#include "dialogs/ControlId.h"
#include "dialogs/DeviceSettings.h"
#include "dialogs/DlgTouchExp.h"
#include "link/DevCommands.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of the mode table. storedValue is both the radio's id in the button group and the value
// kept in settings.
struct ModeRadio {
    int controlId;
    const char* caption;
    int storedValue;
};

// Each stored value differs from the mode sent to the terminal by kTouchOffStoredValue; OnSetMode
// subtracts it.
constexpr ModeRadio kModeRadios[] = {
    {1034, QT_TRANSLATE_NOOP("DlgSetTouch", "关闭触摸功能"), kTouchOffStoredValue},
    {1035, QT_TRANSLATE_NOOP("DlgSetTouch", "按下时立刻上传坐标"), 4},
    {1036, QT_TRANSLATE_NOOP("DlgSetTouch", "按下后直至释放后才上传坐标"), 5},
    {1037, QT_TRANSLATE_NOOP("DlgSetTouch", "按下后每100毫秒上传一次坐标，直至释放"), 6},
    {1038, QT_TRANSLATE_NOOP("DlgSetTouch", "按下和松开时均上传一次坐标"), 7},
};

} // namespace

CDlgSetTouch::CDlgSetTouch(CDevCommands& commands, QSettings& settings, QWidget* parent)
    : CDlgEnterCloses(parent), m_commands(commands), m_settings(settings) {
    setWindowTitle(QCoreApplication::translate("DlgSetTouch", "触控设置"));
    m_modes = new QButtonGroup(this);
    auto* group = new QGroupBox(QCoreApplication::translate("DlgSetTouch", "触控模式"), this);
    auto* radios = new QVBoxLayout(group);
    for (const ModeRadio& row : kModeRadios) {
        auto* radio = WithControlId(new QRadioButton(QCoreApplication::translate("DlgSetTouch", row.caption), group),
                                    row.controlId);
        // The id in the group is the stored value, so checkedId returns it without a lookup.
        m_modes->addButton(radio, row.storedValue);
        radios->addWidget(radio);
    }

    auto* buttons = new QHBoxLayout;
    auto add = [&](int id, const char* caption, void (CDlgSetTouch::*handler)()) {
        auto* button = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetTouch", caption), this), id);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    add(1039, QT_TRANSLATE_NOOP("DlgSetTouch", "立即设置(&S)"), &CDlgSetTouch::OnSetMode);
    add(1033, QT_TRANSLATE_NOOP("DlgSetTouch", "触控体验(&E)"), &CDlgSetTouch::OnExperience);
    add(1032, QT_TRANSLATE_NOOP("DlgSetTouch", "触控校准(&C)"), &CDlgSetTouch::OnCalibrate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A stored value that matches no radio checks touch off instead.
    QAbstractButton* stored = m_modes->button(LoadStoredTouchMode(m_settings));
    (stored != nullptr ? stored : m_modes->button(kTouchOffStoredValue))->setChecked(true);
}

int CDlgSetTouch::CheckedStoredValue() const {
    const int checked = m_modes->checkedId();
    return checked < 0 ? kTouchOffStoredValue : checked;
}

void CDlgSetTouch::done(int result) {
    // Saved whatever the result, so even Close keeps the last checked mode, whether it was sent or
    // not.
    SaveStoredTouchMode(m_settings, CheckedStoredValue());
    CDlgEnterCloses::done(result);
}

void CDlgSetTouch::OnSetMode() {
    // The second row, for example, sends 4 - kTouchOffStoredValue, and touch off itself sends 0.
    m_commands.SetTouchMode(CheckedStoredValue() - kTouchOffStoredValue);
}

void CDlgSetTouch::OnCalibrate() {
    m_commands.TouchCalibrate();
}

void CDlgSetTouch::OnExperience() {
    // Created on the stack and run with exec, so the demonstration ends before this handler
    // returns; its own done stops it on the terminal.
    CDlgTouchExp demonstration(m_commands, this);
    demonstration.exec();
}

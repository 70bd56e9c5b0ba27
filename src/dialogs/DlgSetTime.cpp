/*
 * Builds the clock dialog: radio groups for time format and font, two colour buttons, X/Y edits,
 * and a row of command buttons that each send one command at once. Each radio's id in its button
 * group is the code for its choice, so checkedId is read straight into the settings. The settings
 * are loaded into the controls on construction. ReadChoice validates them both for the format
 * button and on every close; a failed check shows an error box and blocks only the send or the
 * save, not the close. A half-second timer keeps the shown PC time current.
 */
#include "dialogs/DlgSetTime.h"

#include "dialogs/ColorButton.h"
#include "dialogs/ControlId.h"
#include "dialogs/NumberField.h"
#include "link/ClockTime.h"
#include "link/DevCommands.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One radio in a table: its control id, its caption marked for translation, and the code the
// button group returns as its id.
struct RadioRow {
    int controlId;
    const char* caption;
    int code;
};

// Format codes run 0 to 8 in table order. The last two captions are not marked for translation,
// but translate still looks them up and returns the text itself when no translation exists.
constexpr RadioRow kFormatRadios[] = {
    {8050, QT_TRANSLATE_NOOP("DlgSetTime", "时：分：秒"), 0},
    {8051, QT_TRANSLATE_NOOP("DlgSetTime", "时：分"), 1},
    {8052, QT_TRANSLATE_NOOP("DlgSetTime", "年-月-日 时：分：秒"), 2},
    {8053, QT_TRANSLATE_NOOP("DlgSetTime", "年-月-日 时：分"), 3},
    {8054, QT_TRANSLATE_NOOP("DlgSetTime", "月-日 时：分"), 4},
    {8055, QT_TRANSLATE_NOOP("DlgSetTime", "XX年XX月XX日 时：分：秒 星期X"), 5},
    {8056, QT_TRANSLATE_NOOP("DlgSetTime", "XX月XX日"), 6},
    {1042, "DD/MM/YY MON HH:MM:SS", 7},
    {1043, "YYYY-MM-DD", 8},
};

// Font codes 0 to 5; CreateFontGroup lays them out two to a row.
constexpr RadioRow kFontRadios[] = {
    {1045, QT_TRANSLATE_NOOP("DlgSetTime", "零号字体"), 0}, {8057, QT_TRANSLATE_NOOP("DlgSetTime", "一号字体"), 1},
    {8058, QT_TRANSLATE_NOOP("DlgSetTime", "二号字体"), 2}, {8059, QT_TRANSLATE_NOOP("DlgSetTime", "三号字体"), 3},
    {1046, QT_TRANSLATE_NOOP("DlgSetTime", "四号字体"), 4}, {1047, QT_TRANSLATE_NOOP("DlgSetTime", "五号字体"), 5},
};

// The terminal takes each coordinate as 16 bits.
constexpr int kMaxCoordinate = 0xFFFF;

// The radio is added under row.code, so the group's checkedId gives that code back. The parent
// widget owns the radio, not the group.
QRadioButton* AddRadio(QButtonGroup* group, QWidget* parent, const RadioRow& row) {
    auto* radio =
        WithControlId(new QRadioButton(QCoreApplication::translate("DlgSetTime", row.caption), parent), row.controlId);
    group->addButton(radio, row.code);
    return radio;
}

// Checks the radio carrying code, or the fallback radio when no radio carries it; a stored format
// of 12, for example, checks format 0. The fallback code must be one the group holds.
void CheckCode(QButtonGroup* group, int code, int fallbackCode) {
    QAbstractButton* radio = group->button(code);
    (radio != nullptr ? radio : group->button(fallbackCode))->setChecked(true);
}

// The validator admits only digits, including an empty field; the range is checked later by
// ParseUnsignedNumber.
QLineEdit* NumberEdit(QWidget* parent, int controlId) {
    auto* edit = WithControlId(new QLineEdit(parent), controlId);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Refresh period of the PC-time label, so a new second shows at most half a second late.
constexpr int kPcTimeTickMs = 500;

} // namespace

// services is taken by value and moved in, so tests can supply their own clock and prompts.
CDlgSetTime::CDlgSetTime(CDevCommands& commands, QSettings& settings, QWidget* parent, ClockDialogServices services)
    : CDlgEnterCloses(parent), m_commands(commands), m_settings(settings), m_services(std::move(services)) {
    setWindowTitle(QCoreApplication::translate("DlgSetTime", "时间设置"));
    m_formats = new QButtonGroup(this);
    m_fonts = new QButtonGroup(this);

    auto* right = new QVBoxLayout;
    right->addWidget(CreateFontGroup());
    m_color = WithControlId(new CColorButton(QCoreApplication::translate("DlgSetTime", "字体颜色(&F)"), this), 8060);
    m_bkColor =
        WithControlId(new CColorButton(QCoreApplication::translate("DlgSetTime", "字体背景色(&B)"), this), 8061);
    m_color->SetColorChooser(m_services.chooseColor);
    m_bkColor->SetColorChooser(m_services.chooseColor);
    // The background button is loaded and read like the foreground one but hidden, so the stored
    // background colour passes through to the send and the save as it was loaded.
    m_bkColor->hide();
    right->addWidget(m_color);
    right->addWidget(m_bkColor);
    right->addWidget(CreatePositionGroup());
    right->addStretch();

    auto* choices = new QHBoxLayout;
    choices->addWidget(CreateFormatRadios());
    choices->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(CreateButtons());
    // Fixed size: the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This runs last because ShowSettings needs the button groups, colour buttons and edits built
    // above.
    ShowSettings(LoadClockDisplaySettings(m_settings));
}

QWidget* CDlgSetTime::CreateFormatRadios() {
    auto* box = new QGroupBox(this);
    auto* column = new QVBoxLayout(box);
    for (const RadioRow& row : kFormatRadios) {
        column->addWidget(AddRadio(m_formats, box, row));
    }
    return box;
}

QWidget* CDlgSetTime::CreateFontGroup() {
    auto* box = new QGroupBox(QCoreApplication::translate("DlgSetTime", "显示字体"), this);
    auto* grid = new QGridLayout(box);
    // index / 2 gives the row and index % 2 the column; the font at index 3 lands in row 1, column
    // 1.
    constexpr int kColumns = 2;
    int index = 0;
    for (const RadioRow& row : kFontRadios) {
        grid->addWidget(AddRadio(m_fonts, box, row), index / kColumns, index % kColumns);
        ++index;
    }
    return box;
}

QWidget* CDlgSetTime::CreatePositionGroup() {
    auto* box = new QGroupBox(QCoreApplication::translate("DlgSetTime", "显示位置"), this);
    auto* row = new QHBoxLayout(box);
    m_x = NumberEdit(box, 8062);
    m_y = NumberEdit(box, 8063);
    row->addWidget(new QLabel(QStringLiteral("X:"), box));
    row->addWidget(m_x);
    row->addWidget(new QLabel(QStringLiteral("Y:"), box));
    row->addWidget(m_y);
    return box;
}

QWidget* CDlgSetTime::CreateButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each command button sends its command as soon as it is clicked, independent of OK and Close;
    // row, column and span place it in the grid.
    auto add = [&](int id, const char* caption, void (CDlgSetTime::*handler)(), int row, int column, int span) {
        auto* button = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetTime", caption), panel), id);
        connect(button, &QPushButton::clicked, this, handler);
        grid->addWidget(button, row, column, 1, span);
    };
    add(1044, QT_TRANSLATE_NOOP("DlgSetTime", "关闭RTC"), &CDlgSetTime::OnCloseRtc, 0, 0, 1);
    add(8065, QT_TRANSLATE_NOOP("DlgSetTime", "设置RTC时间格式(&R)"), &CDlgSetTime::OnSetFormat, 0, 1, 1);
    add(1040, QT_TRANSLATE_NOOP("DlgSetTime", "清屏(&C)"), &CDlgSetTime::OnClearScreen, 0, 2, 1);
    add(8064, QT_TRANSLATE_NOOP("DlgSetTime", "使彩屏时间与当前电脑相同(&L)"), &CDlgSetTime::OnLocalTime, 1, 0, 3);
    add(8066, QT_TRANSLATE_NOOP("DlgSetTime", "使彩屏时间与格林威治时间（UTC/GMT）相同(&U)"), &CDlgSetTime::OnUtcTime,
        2, 0, 3);

    // The PC's time, as the two buttons above would send it, kept current.
    m_pcTime = new QLabel(panel);
    m_pcTime->setObjectName(QStringLiteral("PcTime"));
    grid->addWidget(m_pcTime, 3, 0, 1, 3);
    // Called once now so the label is not empty until the first tick.
    ShowPcTime();
    // The timer is parented to the dialog, so it stops when the dialog is destroyed.
    auto* ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, &CDlgSetTime::ShowPcTime);
    ticker->start(kPcTimeTickMs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetTime", "确定"), panel), 1);
    auto* close = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetTime", "关闭"), panel), 2);
    // OK and Close differ only in the result code; done saves the settings for both.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    grid->addLayout(buttons, 4, 0, 1, 3);
    return panel;
}

void CDlgSetTime::ShowPcTime() {
    // Uses the same now() that the time buttons send, so the label matches, to the second, what a
    // click would set.
    m_pcTime->setText(QCoreApplication::translate("DlgSetTime", "电脑时间：%1").arg(m_services.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

void CDlgSetTime::ShowSettings(const ClockDisplaySettings& display) {
    // Codes from settings that match no radio fall back to the first format and the first font.
    CheckCode(m_formats, display.timeFormat, kFormatRadios[0].code);
    CheckCode(m_fonts, display.fontId, kFontRadios[0].code);
    m_color->SetColor(display.color);
    m_bkColor->SetColor(display.bkColor);
    m_x->setText(QString::number(display.posX));
    m_y->setText(QString::number(display.posY));
}

// Checks X, Y, format and font in that order and stops at the first failure, showing its message.
// X and Y must be plain decimals from 0 to 65535, so "70000" or "-1" fails at X. The colours are
// taken as they are.
std::optional<ClockDisplaySettings> CDlgSetTime::ReadChoice() {
    const std::optional<int> x = ParseUnsignedNumber(m_x->text(), kMaxCoordinate);
    if (!x) {
        m_services.errorBox(this, LoadString(20727));
        return std::nullopt;
    }
    const std::optional<int> y = ParseUnsignedNumber(m_y->text(), kMaxCoordinate);
    if (!y) {
        m_services.errorBox(this, LoadString(20728));
        return std::nullopt;
    }
    // checkedId is -1 when no radio in the group is checked.
    if (m_formats->checkedId() < 0) {
        m_services.errorBox(this, LoadString(20729));
        return std::nullopt;
    }
    if (m_fonts->checkedId() < 0) {
        m_services.errorBox(this, LoadString(20730));
        return std::nullopt;
    }
    ClockDisplaySettings choice;
    choice.timeFormat = m_formats->checkedId();
    choice.fontId = m_fonts->checkedId();
    choice.posX = *x;
    choice.posY = *y;
    choice.color = m_color->Color();
    choice.bkColor = m_bkColor->Color();
    return choice;
}

void CDlgSetTime::done(int result) {
    // When the controls are invalid, the error box shows and saving is skipped, but the dialog
    // still closes with the given result.
    if (const std::optional<ClockDisplaySettings> choice = ReadChoice()) {
        SaveClockDisplaySettings(m_settings, *choice);
    }
    CDlgEnterCloses::done(result);
}

void CDlgSetTime::OnSetFormat() {
    if (const std::optional<ClockDisplaySettings> choice = ReadChoice()) {
        // Sends only when ReadChoice succeeds; the settings are saved only on close, not here.
        m_commands.SetClockDisplay(*choice);
    }
}

void CDlgSetTime::OnCloseRtc() {
    // Goes through the link directly rather than through a command method.
    m_commands.Link().CloseRtc();
}

void CDlgSetTime::OnClearScreen() {
    m_commands.ClearScreen();
}

void CDlgSetTime::OnLocalTime() {
    // Sends the injected clock's local time; OnUtcTime sends the same instant converted to UTC.
    m_commands.SetClockTime(ClockTimeFrom(m_services.now()));
}

void CDlgSetTime::OnUtcTime() {
    m_commands.SetClockTime(ClockTimeFrom(m_services.now().toUTC()));
}

/*
 * Holds the terminal's command set as constant tables and answers lookups on them. Each field
 * array describes one command's data in order, kCommands ties codes to names, fields and reply
 * plans, and the font-code tables list the bytes a font upload carries. TextCommandCode and
 * TextFontSizes scan kCommands in order, using a non-zero fontWidth to pick out the text commands.
 */
#include "link/PacketCommands.h"

#include "link/Protocol.h"

namespace protocol {

namespace {

using K = FieldKind;

// The information query carries two data bytes, each fixed at zero.
constexpr PacketField kInfoQuery[] = {{"", K::Fixed, 0x00}, {"", K::Fixed, 0x00}};
// The baud command opens with the four guard bytes, then one byte with the terminal's code for the
// rate.
constexpr PacketField kSetBaud[] = {{QT_TRANSLATE_NOOP("TrafficText", "保护字"), K::Guard},
                                    {QT_TRANSLATE_NOOP("TrafficText", "波特率"), K::BaudCode}};
constexpr PacketField kSetColor[] = {{QT_TRANSLATE_NOOP("TrafficText", "前景"), K::Color},
                                     {QT_TRANSLATE_NOOP("TrafficText", "背景"), K::Color}};
constexpr PacketField kBrightness[] = {{QT_TRANSLATE_NOOP("TrafficText", "亮度"), K::Byte}};
constexpr PacketField kSetMode[] = {{QT_TRANSLATE_NOOP("TrafficText", "模式"), K::ModeRequest}};
// The text position goes low byte first, followed by the text up to its closing zero byte.
constexpr PacketField kText[] = {
    {"X", K::WordLowFirst}, {"Y", K::WordLowFirst}, {QT_TRANSLATE_NOOP("TrafficText", "文字"), K::Text}};
constexpr PacketField kModeFont[] = {{QT_TRANSLATE_NOOP("TrafficText", "字库"), K::ModeFontCode}};
constexpr PacketField kFont[] = {{QT_TRANSLATE_NOOP("TrafficText", "字库"), K::FontCode}};
constexpr PacketField kSlot[] = {{QT_TRANSLATE_NOOP("TrafficText", "区"), K::Slot}};
constexpr PacketField kPictureToSlot[] = {{QT_TRANSLATE_NOOP("TrafficText", "区"), K::SlotWord},
                                          {QT_TRANSLATE_NOOP("TrafficText", "宽"), K::Word},
                                          {QT_TRANSLATE_NOOP("TrafficText", "高"), K::Word}};
constexpr PacketField kGuard[] = {{QT_TRANSLATE_NOOP("TrafficText", "保护字"), K::Guard}};
// min and max bound the byte: a touch mode from 0 to 4.
constexpr PacketField kTouchMode[] = {{QT_TRANSLATE_NOOP("TrafficText", "触摸模式"), K::Byte, 0, 4}};
// Clock display on: a fixed 1, the format from 0 to 8, the font from 0 to 5, a 5-6-5 color, then X
// and Y high byte first.
constexpr PacketField kRtcOn[] = {{"", K::Fixed, 0x01},
                                  {QT_TRANSLATE_NOOP("TrafficText", "格式"), K::Byte, 0, 8},
                                  {QT_TRANSLATE_NOOP("TrafficText", "字体"), K::Byte, 0, 5},
                                  {QT_TRANSLATE_NOOP("TrafficText", "颜色"), K::Color},
                                  {"X", K::Word},
                                  {"Y", K::Word}};
// Clock display off shares the on entry's code and differs in its first fixed byte, 0 rather than
// 1, followed by eight more zero bytes.
constexpr PacketField kRtcOff[] = {{"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0},
                                   {"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0},
                                   {"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0}};
// Year is a single byte offset from 2000; the other bounds check month 1 to 12, day 1 to 31, hour
// 0 to 23, minute and second 0 to 59, and weekday 0 to 6.
constexpr PacketField kRtcTime[] = {
    {QT_TRANSLATE_NOOP("TrafficText", "年"), K::Year},        {QT_TRANSLATE_NOOP("TrafficText", "月"), K::Byte, 1, 12},
    {QT_TRANSLATE_NOOP("TrafficText", "日"), K::Byte, 1, 31}, {QT_TRANSLATE_NOOP("TrafficText", "时"), K::Byte, 0, 23},
    {QT_TRANSLATE_NOOP("TrafficText", "分"), K::Byte, 0, 59}, {QT_TRANSLATE_NOOP("TrafficText", "秒"), K::Byte, 0, 59},
    {QT_TRANSLATE_NOOP("TrafficText", "星期"), K::Byte, 0, 6}};

// Order matters: TextCommandCode returns the first text entry that matches, and TextFontSizes
// reports the text fonts in this order. The mode-font upload shares its code with the 16 x 32 text
// command and is told apart by Variant::ModeCapable.
constexpr PacketCommand kCommands[] = {
    {CmdHandshake, QT_TRANSLATE_NOOP("TrafficText", "握手"), {}, ReplyPlan::Handshake},
    {CmdSetBaud, QT_TRANSLATE_NOOP("TrafficText", "设置终端波特率"), kSetBaud},
    {CmdClearScreen, QT_TRANSLATE_NOOP("TrafficText", "清除屏幕"), {}},
    {CmdQueryInfo, QT_TRANSLATE_NOOP("TrafficText", "查询终端信息"), kInfoQuery, ReplyPlan::InfoSummary},
    {CmdSetColor, QT_TRANSLATE_NOOP("TrafficText", "设置颜色"), kSetColor},
    {CmdBacklightOff, QT_TRANSLATE_NOOP("TrafficText", "关闭背光"), {}},
    {CmdBacklightOn, QT_TRANSLATE_NOOP("TrafficText", "打开背光"), {}},
    {CmdSetBrightness, QT_TRANSLATE_NOOP("TrafficText", "设置亮度"), kBrightness},
    {CmdSetMode, QT_TRANSLATE_NOOP("TrafficText", "设置模式"), kSetMode, ReplyPlan::ModeEcho},
    {CmdText6x10, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 6, 10},
    {CmdText8x16, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 8, 16},
    {CmdText16x16, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 16, 16},
    {CmdText32x32, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 32, 32},
    {CmdText24x24, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 24, 24},
    {CmdText12x24, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 12, 24},
    {CmdText16x32, QT_TRANSLATE_NOOP("TrafficText", "显示文字"), kText, ReplyPlan::None, Variant::Any, 16, 32},
    {CmdModeFontUpload, QT_TRANSLATE_NOOP("TrafficText", "发送字库"), kModeFont, ReplyPlan::Upload,
     Variant::ModeCapable},
    {CmdFontUpload, QT_TRANSLATE_NOOP("TrafficText", "发送字库"), kFont, ReplyPlan::Upload},
    {CmdShowPicture, QT_TRANSLATE_NOOP("TrafficText", "显示图象"), kSlot},
    {CmdPictureToSlot, QT_TRANSLATE_NOOP("TrafficText", "发送图象到区"), kPictureToSlot, ReplyPlan::UploadToSlot},
    {CmdSavePicture, QT_TRANSLATE_NOOP("TrafficText", "保存图象"), kSlot, ReplyPlan::SlotEcho},
    {CmdPictureOnly, QT_TRANSLATE_NOOP("TrafficText", "发送图象"), {}, ReplyPlan::Upload},
    {CmdTouchCalibrate, QT_TRANSLATE_NOOP("TrafficText", "触摸校正"), kGuard},
    {CmdSetTouchMode, QT_TRANSLATE_NOOP("TrafficText", "设置触摸模式"), kTouchMode},
    {CmdTouchExperience, QT_TRANSLATE_NOOP("TrafficText", "触摸体验"), kGuard},
    {CmdRtcFormat, QT_TRANSLATE_NOOP("TrafficText", "设置RTC显示"), kRtcOn},
    {CmdRtcFormat, QT_TRANSLATE_NOOP("TrafficText", "关闭RTC显示"), kRtcOff},
    {CmdRtcTime, QT_TRANSLATE_NOOP("TrafficText", "设置时间"), kRtcTime},
};

// count says how many of the three bytes are sent; each entry here uses all three.
constexpr FontUploadCode kFontCodes[] = {
    {16, 16, {0x12, 0x16, 0x61}, 3}, {24, 24, {0x14, 0x24, 0x42}, 3}, {32, 32, {0x13, 0x32, 0x23}, 3},
    {12, 24, {0x15, 0x12, 0x24}, 3}, {16, 32, {0x16, 0x16, 0x32}, 3},
};

// The mode-capable table uses two bytes for 16 x 16 and one for 32 x 32.
constexpr FontUploadCode kModeFontCodes[] = {
    {16, 16, {0x12, 0x21}, 2},
    {32, 32, {0x13}, 1},
};

} // namespace

std::span<const PacketCommand> PacketCommands() {
    return kCommands;
}

std::span<const FontUploadCode> FontUploadCodes() {
    return kFontCodes;
}

std::span<const FontUploadCode> ModeFontUploadCodes() {
    return kModeFontCodes;
}

// Entries without a font (fontWidth 0) are skipped, so only text commands match. (12, 24) gives
// the 12 x 24 command, and a size not in the table, such as (10, 6), gives -1.
int TextCommandCode(int fontWidth, int fontHeight) {
    for (const PacketCommand& command : kCommands) {
        if (command.fontWidth != 0 && command.fontWidth == fontWidth && command.fontHeight == fontHeight) {
            return command.code;
        }
    }
    return -1;
}

// For the current table this yields 6 x 10, 8 x 16, 16 x 16, 32 x 32, 24 x 24, 12 x 24 and 16 x
// 32.
QList<std::pair<int, int>> TextFontSizes() {
    QList<std::pair<int, int>> sizes;
    for (const PacketCommand& command : kCommands) {
        if (command.fontWidth != 0) {
            sizes.append({command.fontWidth, command.fontHeight});
        }
    }
    return sizes;
}

} // namespace protocol

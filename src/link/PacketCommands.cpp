#include "link/PacketCommands.h"

#include "link/Protocol.h"

namespace protocol {

namespace {

using K = FieldKind;

constexpr PacketField kInfoQuery[] = {{"", K::Fixed, 0x00}, {"", K::Fixed, 0x00}};
constexpr PacketField kSetBaud[] = {{"保护字", K::Guard}, {"波特率", K::BaudCode}};
constexpr PacketField kSetColor[] = {{"前景", K::Color}, {"背景", K::Color}};
constexpr PacketField kBrightness[] = {{"亮度", K::Byte}};
constexpr PacketField kSetMode[] = {{"模式", K::ModeRequest}};
constexpr PacketField kText[] = {{"X", K::WordLowFirst}, {"Y", K::WordLowFirst}, {"文字", K::Text}};
constexpr PacketField kModeFont[] = {{"字库", K::ModeFontCode}};
constexpr PacketField kFont[] = {{"字库", K::FontCode}};
constexpr PacketField kSlot[] = {{"区", K::Slot}};
constexpr PacketField kPictureToSlot[] = {{"区", K::SlotWord}, {"宽", K::Word}, {"高", K::Word}};
constexpr PacketField kGuard[] = {{"保护字", K::Guard}};
constexpr PacketField kTouchMode[] = {{"触摸模式", K::Byte, 0, 4}};
constexpr PacketField kRtcOn[] = {{"", K::Fixed, 0x01}, {"格式", K::Byte, 0, 8}, {"字体", K::Byte, 0, 5},
                                  {"颜色", K::Color},   {"X", K::Word},          {"Y", K::Word}};
constexpr PacketField kRtcOff[] = {{"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0},
                                   {"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0},
                                   {"", K::Fixed, 0}, {"", K::Fixed, 0}, {"", K::Fixed, 0}};
constexpr PacketField kRtcTime[] = {{"年", K::Year},        {"月", K::Byte, 1, 12}, {"日", K::Byte, 1, 31},
                                    {"时", K::Byte, 0, 23}, {"分", K::Byte, 0, 59}, {"秒", K::Byte, 0, 59},
                                    {"星期", K::Byte, 0, 6}};

constexpr PacketCommand kCommands[] = {
    {CmdHandshake, "握手", {}, ReplyPlan::Handshake},
    {CmdSetBaud, "设置终端波特率", kSetBaud},
    {CmdClearScreen, "清除屏幕", {}},
    {CmdQueryInfo, "查询终端信息", kInfoQuery, ReplyPlan::InfoSummary},
    {CmdSetColor, "设置颜色", kSetColor},
    {CmdBacklightOff, "关闭背光", {}},
    {CmdBacklightOn, "打开背光", {}},
    {CmdSetBrightness, "设置亮度", kBrightness},
    {CmdSetMode, "设置模式", kSetMode, ReplyPlan::ModeEcho},
    {CmdText6x10, "显示文字", kText, ReplyPlan::None, Variant::Any, 6, 10},
    {CmdText8x16, "显示文字", kText, ReplyPlan::None, Variant::Any, 8, 16},
    {CmdText16x16, "显示文字", kText, ReplyPlan::None, Variant::Any, 16, 16},
    {CmdText32x32, "显示文字", kText, ReplyPlan::None, Variant::Any, 32, 32},
    {CmdText24x24, "显示文字", kText, ReplyPlan::None, Variant::Any, 24, 24},
    {CmdText12x24, "显示文字", kText, ReplyPlan::None, Variant::Any, 12, 24},
    {CmdText16x32, "显示文字", kText, ReplyPlan::None, Variant::Any, 16, 32},
    {CmdModeFontUpload, "发送字库", kModeFont, ReplyPlan::Upload, Variant::ModeCapable},
    {CmdFontUpload, "发送字库", kFont, ReplyPlan::Upload},
    {CmdShowPicture, "显示图象", kSlot},
    {CmdPictureToSlot, "发送图象到区", kPictureToSlot, ReplyPlan::UploadToSlot},
    {CmdSavePicture, "保存图象", kSlot, ReplyPlan::SlotEcho},
    {CmdPictureOnly, "发送图象", {}, ReplyPlan::Upload},
    {CmdTouchCalibrate, "触摸校正", kGuard},
    {CmdSetTouchMode, "设置触摸模式", kTouchMode},
    {CmdTouchExperience, "触摸体验", kGuard},
    {CmdRtcFormat, "设置RTC显示", kRtcOn},
    {CmdRtcFormat, "关闭RTC显示", kRtcOff},
    {CmdRtcTime, "设置时间", kRtcTime},
};

constexpr FontUploadCode kFontCodes[] = {
    {16, 16, {0x12, 0x16, 0x61}, 3}, {24, 24, {0x14, 0x24, 0x42}, 3}, {32, 32, {0x13, 0x32, 0x23}, 3},
    {12, 24, {0x15, 0x12, 0x24}, 3}, {16, 32, {0x16, 0x16, 0x32}, 3},
};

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

int TextCommandCode(int fontWidth, int fontHeight) {
    for (const PacketCommand& command : kCommands) {
        if (command.fontWidth != 0 && command.fontWidth == fontWidth && command.fontHeight == fontHeight) {
            return command.code;
        }
    }
    return -1;
}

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

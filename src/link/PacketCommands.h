#pragma once

#include <QList>
#include <QtGlobal>

#include <span>
#include <utility>

// The terminal's command set as data: what each command code carries and which
// reply it waits for. The link builds its packets from these tables and the
// traffic decoder reads packets back through the same tables, so the two can
// never disagree.
namespace protocol {

// How one field of a command's data is laid out on the line.
enum class FieldKind : quint8 {
    Byte,         // one byte, a number within [min, max]
    Word,         // two bytes, high byte first
    WordLowFirst, // two bytes, low byte first (the text position)
    Color,        // RGB 5-6-5 in two bytes, high byte first
    Guard,        // the four guard bytes the guarded commands open with
    BaudCode,     // one byte, the terminal code of a rate
    Slot,         // the rest of the data: one byte (legacy terminal) or two, high byte first
    SlotWord,     // a slot in two bytes, high byte first
    Text,         // the rest of the data: GBK text ended by a zero byte
    Fixed,        // one byte that must equal min
    Year,         // one byte, the year minus 2000
    ModeRequest,  // two bytes: 00 05 for mode 0, FF 12 for mode 1
    FontCode,     // three bytes naming the glyph size of a font upload
    ModeFontCode, // the rest of the data: 12 21 (16 x 16) or 13 (32 x 32) on mode-capable terminals
};

struct PacketField {
    const char* name; // UTF-8 label of the field in the log
    FieldKind kind;
    int min = 0;
    int max = 255;
};

// What a command waits for once its packet is written.
enum class ReplyPlan : quint8 {
    None,
    Handshake,    // six bytes: FD, the acknowledgement byte, DD CC BB AA
    InfoSummary,  // the five-byte summary the link logs for an information reply
    ModeEcho,     // one byte equal to the first data byte
    SlotEcho,     // the slot, one byte up to 255, else two bytes high byte first
    Upload,       // ready byte FC, the payload, closing byte FE
    UploadToSlot, // ready byte FC, the payload, the slot echo
};

// Which terminals a command code means this command on.
enum class Variant : quint8 {
    Any,
    ModeCapable, // only on terminals with switchable working modes
};

struct PacketCommand {
    quint8 code;
    const char* name; // UTF-8 name of the command in the log
    std::span<const PacketField> fields;
    ReplyPlan reply = ReplyPlan::None;
    Variant variant = Variant::Any;
    int fontWidth = 0; // text commands: the font they draw with
    int fontHeight = 0;
};

// Every command, text commands in the order of their codes. Two entries share
// code 0x16 (text 16 x 32, or a font upload on mode-capable terminals) and two
// share 0x60 (clock display on, or off with nine zero bytes).
std::span<const PacketCommand> PacketCommands();

// The data of a font upload: the glyph size and the bytes naming it.
struct FontUploadCode {
    int width;
    int height;
    quint8 bytes[3];
    int count;
};

// Command 0x1F on terminals without working modes.
std::span<const FontUploadCode> FontUploadCodes();
// Command 0x16 on mode-capable terminals.
std::span<const FontUploadCode> ModeFontUploadCodes();

// The two data bytes that ask for working mode 0 or 1.
struct ModeRequestBytes {
    quint8 bytes[2];
};
inline constexpr ModeRequestBytes kModeRequests[2] = {{{0x00, 0x05}}, {{0xFF, 0x12}}};

// The code of the text command drawing with this font, or -1.
int TextCommandCode(int fontWidth, int fontHeight);
// Width and height of every font the text command draws with, in the table's order.
QList<std::pair<int, int>> TextFontSizes();

} // namespace protocol

/*
 * Decodes the data bytes of one protocol command into one line of "name=value" fields and reports
 * problems of two kinds. CPacketFieldReader walks the command's field list in order, and m_pos
 * moves through the bytes as each field is read. Each field kind has its own reader, which usually
 * calls Need before it touches any bytes. A shape problem goes into m_shape and makes Read return
 * false. Shape problems are too few bytes, bytes left over, or a slot or mode font code of the
 * wrong size. A value problem goes through Flag, which keeps only the first one, and reading goes
 * on.
 */
#include "link/PacketFieldReader.h"

#include "link/BaudTable.h"
#include "link/TerminalText.h"
#include "link/TrafficDecoder.h"
#include "link/TrafficTexts.h"

#include <cstring>
#include <unordered_map>

using namespace protocol;

const QString& FieldSeparator() {
    return TrafficText(TrafficTextId::FieldSeparator);
}

// Only the low eight bits count: 0x1A gives "1A", and 300 (0x12C) gives "2C".
QString HexByte(int byte) {
    static const char digits[] = "0123456789ABCDEF";
    const QChar text[2] = {QLatin1Char(digits[(byte >> 4) & 0x0F]), QLatin1Char(digits[byte & 0x0F])};
    return QString(text, 2);
}

// fromRawData does not copy, so the bytes must stay valid while TrafficHex runs.
QString HexBytes(const quint8* bytes, int count) {
    return TrafficHex(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), count));
}

// "57600（代码 08）" for a terminal baud code of the table; empty for any other code.
QString BaudRateText(int code) {
    // A linear search of the baud table by terminal code; the first row with that code wins.
    for (const BaudRow& row : BaudTable()) {
        if (row.terminalCode == code) {
            return TrafficText(TrafficTextId::BaudWithCode).arg(row.baud).arg(HexByte(code));
        }
    }
    return QString();
}

namespace {

// The field labels as QStrings made once.
const QString& FieldName(const PacketField& field) {
    // Built once on the first call and keyed by address. A field is found only if it lives in
    // PacketCommands() itself; any copy of a PacketField makes at() throw std::out_of_range.
    static const std::unordered_map<const PacketField*, QString> names = [] {
        std::unordered_map<const PacketField*, QString> map;
        for (const PacketCommand& command : PacketCommands()) {
            for (const PacketField& f : command.fields) {
                map.emplace(&f, QString::fromUtf8(f.name));
            }
        }
        return map;
    }();
    return names.at(&field);
}

// The text a packet carries, with control characters written as \xNN so that a
// record stays on one line. GBK keeps ASCII as it is; most text on a terminal is
// ASCII and needs no converter.
QString TextOfBytes(const quint8* bytes, int count) {
    // One pass finds out whether every byte is ASCII and whether any byte is a control character.
    // For example, "AB" followed by 0x0D is ASCII with a control, so it is read as Latin-1 and
    // written as AB\x0D.
    bool ascii = true;
    bool control = false;
    for (int i = 0; i < count; ++i) {
        ascii = ascii && bytes[i] < 0x80;
        control = control || bytes[i] < 0x20 || bytes[i] == 0x7F;
    }
    const QString text = ascii ? QString::fromLatin1(reinterpret_cast<const char*>(bytes), count)
                               : DecodeTerminalText(reinterpret_cast<const char*>(bytes), count);
    if (!control) {
        return text;
    }
    QString escaped;
    for (const QChar c : text) {
        // Escaping runs on the decoded characters, so it happens after decoding; otherwise a
        // control byte could be mistaken for part of a multibyte character.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            escaped += QStringLiteral("\\x") + HexByte(c.unicode());
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Widens the 5-6-5 channels to 8 bits each by shifting them up and repeating their top bits in the
// low bits, so full scale reaches 0xFF. For example, 0xF800 has red 31, and (31<<3)|(31>>2) =
// 248|7 = 255, which gives "#FF0000".
QString Rgb565Text(int value) {
    const int red = (value >> 11) & 0x1F;
    const int green = (value >> 5) & 0x3F;
    const int blue = value & 0x1F;
    const int rgb =
        (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) | ((blue << 3) | (blue >> 2));
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Only the pointer and the reference are kept, so the data and the constants must outlive the
// reader.
CPacketFieldReader::CPacketFieldReader(const quint8* data, int size, const ProtocolConstants& constants)
    : m_data(data), m_size(size), m_constants(constants) {}

// The font label comes before all fields. Reading stops at the first field that fails. If the
// fields use 3 bytes of 5, Read reports DataSize with 3 and 5.
bool CPacketFieldReader::Read(const PacketCommand& command) {
    if (command.fontWidth != 0) {
        Add(TrafficText(TrafficTextId::FontLabel),
            QStringLiteral("%1x%2").arg(command.fontWidth).arg(command.fontHeight));
    }
    for (const PacketField& field : command.fields) {
        if (!ReadField(field)) {
            return false;
        }
    }
    if (m_pos != m_size) {
        m_shape = TrafficText(TrafficTextId::DataSize).arg(m_pos).arg(m_size);
        return false;
    }
    return true;
}

// Consumes nothing. At m_pos 4 of size 5, Need(2) fails and reports 6 bytes needed against 5
// present.
bool CPacketFieldReader::Need(int bytes) {
    if (m_size - m_pos >= bytes) {
        return true;
    }
    m_shape = TrafficText(TrafficTextId::DataTooShort).arg(m_pos + bytes).arg(m_size);
    return false;
}

// The first field gets no separator in front of it, and the reserve covers a typical line.
void CPacketFieldReader::Add(const QString& name, const QString& value) {
    // Appended piece by piece: a log of 100,000 packets decodes every one of them.
    if (m_fields.isEmpty()) {
        m_fields.reserve(64);
    } else {
        m_fields.append(FieldSeparator());
    }
    m_fields.append(name).append(QLatin1Char('=')).append(value);
}

// Only the first value problem is kept; later ones are dropped.
void CPacketFieldReader::Flag(const QString& problem) {
    if (m_problem.isEmpty()) {
        m_problem = problem;
    }
}

// Has no bounds check, so callers call Need(2) first. Bytes 0x01 0x02 give 258 with the high byte
// first and 513 with the low byte first.
int CPacketFieldReader::Word(bool highFirst) {
    const int a = m_data[m_pos];
    const int b = m_data[m_pos + 1];
    m_pos += 2;
    return highFirst ? a * 256 + b : b * 256 + a;
}

bool CPacketFieldReader::ReadField(const PacketField& field) {
    const QString& name = FieldName(field);
    switch (field.kind) {
    case FieldKind::Byte:
    case FieldKind::Year:
        return ReadNumber(field, name);
    case FieldKind::Fixed:
        if (!Need(1)) {
            return false;
        }
        // For a Fixed field, field.min holds the expected byte. The position in the message counts
        // from 1.
        if (m_data[m_pos] != field.min) {
            Flag(TrafficText(TrafficTextId::FixedByteDiffers)
                     .arg(m_pos + 1)
                     .arg(HexByte(m_data[m_pos]), HexByte(field.min)));
        }
        ++m_pos;
        return true;
    case FieldKind::Word:
    case FieldKind::WordLowFirst:
    case FieldKind::SlotWord: {
        if (!Need(2)) {
            return false;
        }
        // Only WordLowFirst is little-endian. A SlotWord also sets the slot that Slot() reports.
        const int value = Word(field.kind != FieldKind::WordLowFirst);
        if (field.kind == FieldKind::SlotWord) {
            m_slot = value;
        }
        Add(name, QString::number(value));
        return true;
    }
    case FieldKind::Color:
        if (!Need(2)) {
            return false;
        }
        Add(name, Rgb565Text(Word(true)));
        return true;
    case FieldKind::Guard:
        return ReadGuard();
    case FieldKind::BaudCode:
        return ReadBaudCode(name);
    case FieldKind::Slot:
        return ReadSlot(name);
    case FieldKind::Text:
        return ReadText(name);
    case FieldKind::ModeRequest:
        return ReadModeRequest(name);
    case FieldKind::FontCode:
    case FieldKind::ModeFontCode:
        return ReadFontCode(field, name);
    }
    // A kind outside the switch fails without setting m_shape.
    return false;
}

bool CPacketFieldReader::ReadNumber(const PacketField& field, const QString& name) {
    if (!Need(1)) {
        return false;
    }
    // A Year byte is added to 2000 and must stay within 2000–2099: byte 150 gives 2150, which is
    // flagged. The value is listed even when it is out of range.
    const int byte = m_data[m_pos++];
    const bool year = field.kind == FieldKind::Year;
    const int value = year ? 2000 + byte : byte;
    const int min = year ? 2000 : field.min;
    const int max = year ? 2099 : field.max;
    Add(name, QString::number(value));
    if (value < min || value > max) {
        Flag(TrafficText(TrafficTextId::OutOfRange).arg(name).arg(value).arg(min).arg(max));
    }
    return true;
}

bool CPacketFieldReader::ReadGuard() {
    // The guard is checked against the configured constants, and it is listed even when it
    // differs.
    const int size = int(m_constants.commandGuard.size());
    if (!Need(size)) {
        return false;
    }
    Add(TrafficText(TrafficTextId::GuardLabel), HexBytes(m_data + m_pos, size));
    if (std::memcmp(m_data + m_pos, m_constants.commandGuard.data(), size_t(size)) != 0) {
        Flag(TrafficText(TrafficTextId::GuardDiffers)
                 .arg(HexBytes(m_data + m_pos, size), HexBytes(m_constants.commandGuard.data(), size)));
    }
    m_pos += size;
    return true;
}

bool CPacketFieldReader::ReadBaudCode(const QString& name) {
    if (!Need(1)) {
        return false;
    }
    const int code = m_data[m_pos++];
    const QString rate = BaudRateText(code);
    if (!rate.isEmpty()) {
        Add(name, rate);
        return true;
    }
    // An unknown code is listed as hex under the baud code label and flagged. It does not rule the
    // command out.
    Add(TrafficText(TrafficTextId::BaudCodeLabel), HexByte(code));
    Flag(TrafficText(TrafficTextId::BaudCodeUnknown).arg(HexByte(code)));
    return true;
}

bool CPacketFieldReader::ReadSlot(const QString& name) {
    // The slot takes all of the remaining data, which must be 1 or 2 bytes. Two bytes are read
    // high byte first, so 0x01 0x02 gives slot 258.
    const int rest = m_size - m_pos;
    if (rest != 1 && rest != 2) {
        m_shape = TrafficText(TrafficTextId::SlotSize).arg(rest);
        return false;
    }
    m_slot = rest == 1 ? m_data[m_pos] : m_data[m_pos] * 256 + m_data[m_pos + 1];
    m_pos += rest;
    Add(name, QString::number(m_slot));
    return true;
}

// The text runs up to the first zero byte, and the whole rest is consumed, so any later field
// finds no data. For example, with rest 6 and a zero at offset 3, length is 3 and 2 bytes after
// the end are flagged.
bool CPacketFieldReader::ReadText(const QString& name) {
    const int rest = m_size - m_pos;
    const void* zero = std::memchr(m_data + m_pos, 0, size_t(rest));
    const int length = zero != nullptr ? int(static_cast<const quint8*>(zero) - (m_data + m_pos)) : rest;
    const QString text = TextOfBytes(m_data + m_pos, length);
    QString quoted;
    quoted.reserve(text.size() + 2);
    Add(name, quoted.append(QLatin1Char('"')).append(text).append(QLatin1Char('"')));
    // With no zero byte at all, every remaining byte is shown as text.
    if (zero == nullptr) {
        Flag(TrafficText(TrafficTextId::TextUnterminated));
    } else if (length + 1 < rest) {
        Flag(TrafficText(TrafficTextId::TextAfterEnd).arg(rest - length - 1));
    }
    m_pos += rest;
    return true;
}

bool CPacketFieldReader::ReadModeRequest(const QString& name) {
    if (!Need(2)) {
        return false;
    }
    // The value listed is the index of the matching entry in kModeRequests. Anything else is
    // listed as hex and flagged.
    for (int mode = 0; mode < 2; ++mode) {
        if (std::memcmp(m_data + m_pos, kModeRequests[mode].bytes, 2) == 0) {
            Add(name, QString::number(mode));
            m_pos += 2;
            return true;
        }
    }
    Add(name, HexBytes(m_data + m_pos, 2));
    Flag(TrafficText(TrafficTextId::ModeRequestUnknown).arg(HexBytes(m_data + m_pos, 2)));
    m_pos += 2;
    return true;
}

bool CPacketFieldReader::ReadFontCode(const PacketField& field, const QString& name) {
    const bool modeCodes = field.kind == FieldKind::ModeFontCode;
    const int rest = m_size - m_pos;
    // A mode font code must fill exactly the rest of the data; any other code needs only to be a
    // prefix of it. The first code that matches wins.
    for (const FontUploadCode& code : modeCodes ? ModeFontUploadCodes() : FontUploadCodes()) {
        if ((!modeCodes || code.count == rest) && rest >= code.count &&
            std::memcmp(m_data + m_pos, code.bytes, size_t(code.count)) == 0) {
            Add(name, QStringLiteral("%1x%2").arg(code.width).arg(code.height));
            m_pos += code.count;
            return true;
        }
    }
    if (modeCodes) {
        // Code 0x16 with other data is the 16 x 32 text command.
        m_shape = TrafficText(TrafficTextId::FontCodeUnknown).arg(HexBytes(m_data + m_pos, rest));
        return false;
    }
    // An unknown code outside mode is taken as three bytes, listed as hex and flagged.
    if (!Need(3)) {
        return false;
    }
    Add(name, HexBytes(m_data + m_pos, 3));
    Flag(TrafficText(TrafficTextId::FontCodeUnknown).arg(HexBytes(m_data + m_pos, 3)));
    m_pos += 3;
    return true;
}

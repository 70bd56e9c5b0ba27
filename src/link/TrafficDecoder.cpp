#include "link/TrafficDecoder.h"

#include "link/BaudTable.h"
#include "link/TerminalText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

using namespace protocol;

namespace {

constexpr int kSlotEchoOneByteLimit = 255;
constexpr int kInfoSummarySize = 5;

const QString& Separator() {
    static const QString separator = QStringLiteral("，");
    return separator;
}

// The names of the table as QStrings made once, so records share them.
const QString& CommandName(const PacketCommand& command) {
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (const PacketCommand& c : PacketCommands()) {
            list.push_back(QString::fromUtf8(c.name));
        }
        return list;
    }();
    return names[size_t(&command - PacketCommands().data())];
}

// The field labels as QStrings made once.
const QString& FieldName(const PacketField& field) {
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

QString Hex2(int byte) {
    static const char digits[] = "0123456789ABCDEF";
    const QChar text[2] = {QLatin1Char(digits[(byte >> 4) & 0x0F]), QLatin1Char(digits[byte & 0x0F])};
    return QString(text, 2);
}

// The text a packet carries, with control characters written as \xNN so that a
// record stays on one line. GBK keeps ASCII as it is; most text on a terminal is
// ASCII and needs no converter.
QString TextOfBytes(const quint8* bytes, int count) {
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
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            escaped += QStringLiteral("\\x") + Hex2(c.unicode());
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString HexRun(const quint8* bytes, int count) {
    return TrafficHex(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), count));
}

// "57600（代码 08）" for a terminal baud code of the table; empty for any other code.
QString BaudText(int code) {
    for (const BaudRow& row : BaudTable()) {
        if (row.terminalCode == code) {
            return QStringLiteral("%1（代码 %2）").arg(row.baud).arg(Hex2(code));
        }
    }
    return QString();
}

QString Rgb565Text(int value) {
    const int red = (value >> 11) & 0x1F;
    const int green = (value >> 5) & 0x3F;
    const int blue = value & 0x1F;
    const int rgb =
        (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) | ((blue << 3) | (blue >> 2));
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// Reads the fields of one command from its data. A wrong shape (the data does
// not have the fields' sizes) rules the command out; a wrong value only marks it.
class FieldReader {
public:
    FieldReader(const quint8* data, int size, const ProtocolConstants& constants)
        : m_data(data), m_size(size), m_constants(constants) {}

    bool Read(const PacketCommand& command) {
        if (command.fontWidth != 0) {
            Add(QStringLiteral("字体"), QStringLiteral("%1x%2").arg(command.fontWidth).arg(command.fontHeight));
        }
        for (const PacketField& field : command.fields) {
            if (!ReadField(field)) {
                return false;
            }
        }
        if (m_pos != m_size) {
            m_shape = QStringLiteral("数据应为 %1 字节，实际 %2 字节").arg(m_pos).arg(m_size);
            return false;
        }
        return true;
    }

    const QString& Fields() const { return m_fields; }
    const QString& Problem() const { return m_problem; }
    const QString& ShapeProblem() const { return m_shape; }
    int Slot() const { return m_slot; }

private:
    bool Need(int bytes) {
        if (m_size - m_pos >= bytes) {
            return true;
        }
        m_shape = QStringLiteral("数据应至少为 %1 字节，实际 %2 字节").arg(m_pos + bytes).arg(m_size);
        return false;
    }

    void Add(const QString& name, const QString& value) {
        if (!m_fields.isEmpty()) {
            m_fields += Separator();
        }
        m_fields += name + QLatin1Char('=') + value;
    }

    void Flag(const QString& problem) {
        if (m_problem.isEmpty()) {
            m_problem = problem;
        }
    }

    int Word(bool highFirst) {
        const int a = m_data[m_pos];
        const int b = m_data[m_pos + 1];
        m_pos += 2;
        return highFirst ? a * 256 + b : b * 256 + a;
    }

    bool ReadField(const PacketField& field) {
        const QString& name = FieldName(field);
        switch (field.kind) {
        case FieldKind::Byte:
        case FieldKind::Year:
            return ReadNumber(field, name);
        case FieldKind::Fixed:
            if (!Need(1)) {
                return false;
            }
            if (m_data[m_pos] != field.min) {
                Flag(QStringLiteral("第 %1 个数据字节是 %2，应为 %3")
                         .arg(m_pos + 1)
                         .arg(Hex2(m_data[m_pos]), Hex2(field.min)));
            }
            ++m_pos;
            return true;
        case FieldKind::Word:
        case FieldKind::WordLowFirst:
        case FieldKind::SlotWord: {
            if (!Need(2)) {
                return false;
            }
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
        return false;
    }

    bool ReadNumber(const PacketField& field, const QString& name) {
        if (!Need(1)) {
            return false;
        }
        const int byte = m_data[m_pos++];
        const bool year = field.kind == FieldKind::Year;
        const int value = year ? 2000 + byte : byte;
        const int min = year ? 2000 : field.min;
        const int max = year ? 2099 : field.max;
        Add(name, QString::number(value));
        if (value < min || value > max) {
            Flag(QStringLiteral("%1=%2 超出 %3 … %4").arg(name).arg(value).arg(min).arg(max));
        }
        return true;
    }

    bool ReadGuard() {
        const int size = int(m_constants.commandGuard.size());
        if (!Need(size)) {
            return false;
        }
        Add(QStringLiteral("保护字"), HexRun(m_data + m_pos, size));
        if (std::memcmp(m_data + m_pos, m_constants.commandGuard.data(), size_t(size)) != 0) {
            Flag(QStringLiteral("保护字 %1 与约定的 %2 不同")
                     .arg(HexRun(m_data + m_pos, size), HexRun(m_constants.commandGuard.data(), size)));
        }
        m_pos += size;
        return true;
    }

    bool ReadBaudCode(const QString& name) {
        if (!Need(1)) {
            return false;
        }
        const int code = m_data[m_pos++];
        const QString rate = BaudText(code);
        if (!rate.isEmpty()) {
            Add(name, rate);
            return true;
        }
        Add(QStringLiteral("波特率代码"), Hex2(code));
        Flag(QStringLiteral("波特率代码 %1 不在波特率表中").arg(Hex2(code)));
        return true;
    }

    bool ReadSlot(const QString& name) {
        const int rest = m_size - m_pos;
        if (rest != 1 && rest != 2) {
            m_shape = QStringLiteral("区号应为 1 或 2 字节，实际 %1 字节").arg(rest);
            return false;
        }
        m_slot = rest == 1 ? m_data[m_pos] : m_data[m_pos] * 256 + m_data[m_pos + 1];
        m_pos += rest;
        Add(name, QString::number(m_slot));
        return true;
    }

    bool ReadText(const QString& name) {
        const int rest = m_size - m_pos;
        const void* zero = std::memchr(m_data + m_pos, 0, size_t(rest));
        const int length = zero != nullptr ? int(static_cast<const quint8*>(zero) - (m_data + m_pos)) : rest;
        const QString text = TextOfBytes(m_data + m_pos, length);
        Add(name, QLatin1Char('"') + text + QLatin1Char('"'));
        if (zero == nullptr) {
            Flag(QStringLiteral("文字缺少结尾的 0 字节"));
        } else if (length + 1 < rest) {
            Flag(QStringLiteral("文字的结尾 0 字节后还有 %1 字节").arg(rest - length - 1));
        }
        m_pos += rest;
        return true;
    }

    bool ReadModeRequest(const QString& name) {
        if (!Need(2)) {
            return false;
        }
        for (int mode = 0; mode < 2; ++mode) {
            if (std::memcmp(m_data + m_pos, kModeRequests[mode].bytes, 2) == 0) {
                Add(name, QString::number(mode));
                m_pos += 2;
                return true;
            }
        }
        Add(name, HexRun(m_data + m_pos, 2));
        Flag(QStringLiteral("模式请求 %1 不是 00 05 或 FF 12").arg(HexRun(m_data + m_pos, 2)));
        m_pos += 2;
        return true;
    }

    bool ReadFontCode(const PacketField& field, const QString& name) {
        const bool modeCodes = field.kind == FieldKind::ModeFontCode;
        const int rest = m_size - m_pos;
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
            m_shape = QStringLiteral("字库代码 %1 未知").arg(HexRun(m_data + m_pos, rest));
            return false;
        }
        if (!Need(3)) {
            return false;
        }
        Add(name, HexRun(m_data + m_pos, 3));
        Flag(QStringLiteral("字库代码 %1 未知").arg(HexRun(m_data + m_pos, 3)));
        m_pos += 3;
        return true;
    }

    const quint8* m_data;
    int m_size;
    const ProtocolConstants& m_constants;
    int m_pos = 0;
    int m_slot = 0;
    QString m_fields;
    QString m_problem;
    QString m_shape;
};

// The commands a code may mean here, the likelier first.
int Candidates(int code, bool modeCapable, std::array<const PacketCommand*, 2>& out) {
    int n = 0;
    for (const PacketCommand& command : PacketCommands()) {
        if (command.code != code || n == int(out.size())) {
            continue;
        }
        if (command.variant == Variant::ModeCapable) {
            if (!modeCapable) {
                continue;
            }
            out[1] = out[0];
            out[0] = &command;
            ++n;
        } else {
            out[n++] = &command;
        }
    }
    return n;
}

bool SameBytes(const quint8* bytes, const std::array<quint8, 4>& expected) {
    return std::equal(expected.begin(), expected.end(), bytes);
}

TrafficDecode Named(const QString& name, int command) {
    TrafficDecode decode;
    decode.name = name;
    decode.command = command;
    return decode;
}

} // namespace

QString TrafficHex(const QByteArray& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text(bytes.isEmpty() ? 0 : bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        out[i * 3] = QLatin1Char(digits[byte >> 4]);
        out[i * 3 + 1] = QLatin1Char(digits[byte & 0x0F]);
    }
    return text;
}

CTrafficDecoder::CTrafficDecoder(const ProtocolConstants& constants) : m_constants(constants) {}

void CTrafficDecoder::Reset() {
    m_sizeField = true;
    m_modeCapable = false;
    m_pending = Pending();
}

TrafficDecode CTrafficDecoder::DecodeSent(const quint8* bytes, int count) {
    TrafficDecode decode;
    const int overheadWithout = 2 + int(kEndMarker.size());
    if (count < overheadWithout) {
        decode.name = QStringLiteral("数据包");
        decode.problem = QStringLiteral("数据包只有 %1 字节，至少应有 %2 字节").arg(count).arg(overheadWithout);
        m_pending = Pending();
        return decode;
    }
    const int code = bytes[1];
    decode.command = code;
    std::array<const PacketCommand*, 2> candidates{};
    const int n = Candidates(code, m_modeCapable, candidates);
    if (n == 0) {
        decode.name = QStringLiteral("未知命令 %1").arg(Hex2(code));
        decode.problem = QStringLiteral("没有命令码 %1").arg(Hex2(code));
        m_pending = Pending();
        return decode;
    }
    QString frameProblem;
    if (bytes[0] != kStartByte) {
        frameProblem = QStringLiteral("开始字节是 %1，应为 FD").arg(Hex2(bytes[0]));
    } else if (!SameBytes(bytes + count - 4, kEndMarker)) {
        frameProblem = QStringLiteral("结束标志是 %1，应为 DD CC BB AA").arg(HexRun(bytes + count - 4, 4));
    }
    // Try the layout the last packets had first; a packet that fits only the other switches it.
    const int lengthField = count >= 8 ? bytes[2] * 256 + bytes[3] : -1;
    const bool layouts[2] = {m_sizeField, !m_sizeField};
    for (bool withLength : layouts) {
        if (withLength && lengthField != count - 8) {
            continue;
        }
        const quint8* data = bytes + (withLength ? 4 : 2);
        const int size = count - (withLength ? 8 : 6);
        // A command whose data fits without a fault wins; else the first whose data has its shape.
        std::optional<FieldReader> chosen;
        const PacketCommand* command = nullptr;
        for (int i = 0; i < n; ++i) {
            FieldReader reader(data, size, m_constants);
            if (!reader.Read(*candidates[i]) || (chosen && !reader.Problem().isEmpty())) {
                continue;
            }
            chosen.emplace(reader);
            command = candidates[i];
            if (reader.Problem().isEmpty()) {
                break;
            }
        }
        // The other layout must fit without a fault, or every malformed packet would switch it.
        if (!chosen || (withLength != m_sizeField && !chosen->Problem().isEmpty())) {
            continue;
        }
        m_sizeField = withLength;
        decode.name = CommandName(*command);
        decode.fields = chosen->Fields();
        decode.problem = frameProblem.isEmpty() ? chosen->Problem() : frameProblem;
        Expect(*command, data, size);
        m_pending.slot = chosen->Slot();
        return decode;
    }
    // Nothing fits: name it as the first candidate in the current layout and say why not.
    const bool withLength = m_sizeField && count >= 8;
    FieldReader reader(bytes + (withLength ? 4 : 2), count - (withLength ? 8 : 6), m_constants);
    reader.Read(*candidates[0]);
    decode.name = CommandName(*candidates[0]);
    decode.fields = reader.Fields();
    if (!frameProblem.isEmpty()) {
        decode.problem = frameProblem;
    } else if (withLength && lengthField != count - 8) {
        decode.problem = QStringLiteral("长度字段为 %1，数据实际 %2 字节").arg(lengthField).arg(count - 8);
    } else {
        decode.problem = reader.ShapeProblem();
    }
    m_pending = Pending();
    return decode;
}

void CTrafficDecoder::Expect(const PacketCommand& command, const quint8* data, int size) {
    m_pending = Pending();
    m_pending.plan = command.reply;
    m_pending.command = command.code;
    switch (command.reply) {
    case ReplyPlan::None:
        break;
    case ReplyPlan::Upload:
    case ReplyPlan::UploadToSlot:
        m_pending.stage = Stage::Ready;
        break;
    case ReplyPlan::ModeEcho:
        // The link asks for a mode only of a terminal that has them.
        m_modeCapable = true;
        m_pending.modeRequest = size > 0 ? data[0] : 0;
        m_pending.stage = Stage::Answer;
        break;
    default:
        m_pending.stage = Stage::Answer;
        break;
    }
}

TrafficDecode CTrafficDecoder::DecodeReceived(const quint8* bytes, int count) {
    switch (m_pending.stage) {
    case Stage::Answer:
        return DecodeAnswer(bytes, count);
    case Stage::Ready: {
        TrafficDecode decode = Named(QStringLiteral("就绪"), m_pending.command);
        if (count != 1 || bytes[0] != kReadyForPayload) {
            decode.problem = QStringLiteral("应为就绪字节 FC，收到 %1").arg(HexRun(bytes, count));
            m_pending = Pending();
        } else {
            m_pending.stage = Stage::Payload;
        }
        return decode;
    }
    case Stage::Payload:
    case Stage::Closing:
        return DecodeClosing(bytes, count);
    case Stage::Idle:
        break;
    }
    TrafficDecode decode = Named(QStringLiteral("应答"), -1);
    decode.problem = QStringLiteral("没有命令在等待应答");
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeAnswer(const quint8* bytes, int count) {
    const ReplyPlan plan = m_pending.plan;
    switch (plan) {
    case ReplyPlan::Handshake:
        m_pending = Pending();
        return DecodeHandshake(bytes, count);
    case ReplyPlan::InfoSummary: {
        TrafficDecode decode = DecodeInfoSummary(bytes, count);
        m_pending = Pending();
        return decode;
    }
    case ReplyPlan::ModeEcho:
        return DecodeModeEcho(bytes, count);
    default:
        return DecodeSlotEcho(bytes, count);
    }
}

TrafficDecode CTrafficDecoder::DecodeHandshake(const quint8* bytes, int count) const {
    TrafficDecode decode = Named(QStringLiteral("握手应答"), CmdHandshake);
    const quint8 expected[kHandshakeReplySize] = {
        kStartByte, m_constants.handshakeAck, kEndMarker[0], kEndMarker[1], kEndMarker[2], kEndMarker[3]};
    if (count != kHandshakeReplySize || std::memcmp(bytes, expected, sizeof expected) != 0) {
        decode.problem = QStringLiteral("应为 %1").arg(HexRun(expected, kHandshakeReplySize));
    }
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeInfoSummary(const quint8* bytes, int count) const {
    TrafficDecode decode = Named(QStringLiteral("终端信息"), CmdQueryInfo);
    if (count != kInfoSummarySize) {
        decode.problem = QStringLiteral("摘要应为 %1 字节，收到 %2 字节").arg(kInfoSummarySize).arg(count);
        return decode;
    }
    const int major = bytes[0] | (bytes[1] << 8);
    const int minor = bytes[2] | (bytes[3] << 8);
    decode.fields = QStringLiteral("版本=%1.%2").arg(major).arg(minor);
    const QString rate = BaudText(bytes[4]);
    decode.fields += Separator() + (rate.isEmpty() ? QStringLiteral("波特率代码=%1").arg(Hex2(bytes[4]))
                                                   : QStringLiteral("波特率=") + rate);
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeModeEcho(const quint8* bytes, int count) {
    TrafficDecode decode = Named(QStringLiteral("模式回显"), CmdSetMode);
    decode.fields = QStringLiteral("模式=%1").arg(HexRun(bytes, count));
    if (count != 1) {
        decode.problem = QStringLiteral("应为 1 字节，收到 %1 字节").arg(count);
    } else if (bytes[0] != m_pending.modeRequest) {
        decode.problem = QStringLiteral("回显 %1 与请求的 %2 不同").arg(Hex2(bytes[0]), Hex2(m_pending.modeRequest));
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeSlotEcho(const quint8* bytes, int count) {
    TrafficDecode decode = Named(QStringLiteral("区号回显"), m_pending.command);
    const int slot = m_pending.slot;
    const int size = slot > kSlotEchoOneByteLimit ? 2 : 1;
    if (count != size) {
        decode.fields = QStringLiteral("区=%1").arg(HexRun(bytes, count));
        decode.problem = QStringLiteral("应为 %1 字节，收到 %2 字节").arg(size).arg(count);
    } else {
        const int echo = size == 2 ? bytes[0] * 256 + bytes[1] : bytes[0];
        decode.fields = QStringLiteral("区=%1").arg(echo);
        if (echo != slot) {
            decode.problem = QStringLiteral("回显区 %1 与请求的区 %2 不同").arg(echo).arg(slot);
        }
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeClosing(const quint8* bytes, int count) {
    if (m_pending.plan == ReplyPlan::UploadToSlot) {
        return DecodeSlotEcho(bytes, count);
    }
    TrafficDecode decode = Named(QStringLiteral("接收完毕"), m_pending.command);
    if (count != 1 || bytes[0] != kPayloadReceived) {
        decode.problem = QStringLiteral("应为接收完毕字节 FE，收到 %1").arg(HexRun(bytes, count));
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodePayload(const PayloadChunk& chunk) {
    TrafficDecode decode = Named(
        chunk.mode == UploadMode::Font ? QStringLiteral("字库数据") : QStringLiteral("图象数据"), m_pending.command);
    decode.fields = QStringLiteral("%1/%2，%3 字节").arg(chunk.index).arg(chunk.count).arg(chunk.bytes);
    if (m_pending.stage != Stage::Payload && m_pending.stage != Stage::Closing) {
        decode.problem = QStringLiteral("没有上传命令在等待数据");
    } else {
        m_pending.stage = Stage::Closing;
    }
    return decode;
}

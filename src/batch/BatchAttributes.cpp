/*
 * Describes how the batch-file element of each command kind stores its record. AttributesOf gives
 * a kind's attribute names in writing order, each naming a record field. EncodeField and
 * DecodeField turn one field into attribute text and back, so a caller can walk a kind's
 * attributes and convert each one. Glyph sizes and the text position travel as one number packed
 * with PackPair.
 */
#include "batch/BatchAttributes.h"

#include <array>

namespace BATCHCMD {

namespace {

// Each array lists one element's attributes in the order they are written; SetBaud and SetPCBaud
// share kBaud, and the three picture-slot kinds share kPictureId.
constexpr std::array<CmdAttribute, 1> kSetMode = {{{"Mode", CmdField::Mode}}};
constexpr std::array<CmdAttribute, 1> kBaud = {{{"Baud", CmdField::Baud}}};
constexpr std::array<CmdAttribute, 3> kSendPicture = {{
    {"KeepAspectRatio", CmdField::KeepAspectRatio},
    {"BkColor", CmdField::BkColor},
    {"Path", CmdField::Path},
}};
constexpr std::array<CmdAttribute, 1> kPictureId = {{{"ID", CmdField::Id}}};
constexpr std::array<CmdAttribute, 2> kSendFont = {{{"Size", CmdField::Size}, {"Path", CmdField::Path}}};
constexpr std::array<CmdAttribute, 3> kShowText = {{
    {"Font", CmdField::Font},
    {"Position", CmdField::Position},
    {"Text", CmdField::Text},
}};
constexpr std::array<CmdAttribute, 2> kSetColor = {{{"Fore", CmdField::Fore}, {"Back", CmdField::Back}}};
constexpr std::array<CmdAttribute, 1> kAnchor = {{{"Name", CmdField::Name}}};
constexpr std::array<CmdAttribute, 2> kRepeat = {{{"Anchor", CmdField::Anchor}, {"Prompt", CmdField::Prompt}}};
// The Message element's "Text" attribute fills the message field, not the text field that
// ShowText's "Text" fills, so the same name maps to different fields per kind.
constexpr std::array<CmdAttribute, 1> kMessage = {{{"Text", CmdField::Message}}};
constexpr std::array<CmdAttribute, 1> kPause = {{{"Elapse", CmdField::Elapse}}};
constexpr std::array<CmdAttribute, 1> kSound = {{{"Path", CmdField::Path}}};

// Reads base 10 only; on failure, including a value outside the int range, value is left as it
// was.
bool DecodeSigned(QStringView text, qint32& value) {
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok) {
        value = number;
    }
    return ok;
}

// Unsigned decimal, so kNoColor 0xFFFFFFFF is written and read back as 4294967295.
bool DecodeColor(QStringView text, quint32& value) {
    bool ok = false;
    const uint number = text.toUInt(&ok, 10);
    if (ok) {
        value = number;
    }
    return ok;
}

// Example: a 16 x 24 glyph size is written as PackPair(16, 24) = 24 × 65536 + 16 = 1572880 and
// splits back into 16 and 24. Both halves come back in 0 … 65535, and when the number does not
// convert neither output is touched.
bool DecodePacked(QStringView text, qint32& low, qint32& high) {
    qint32 packed = 0;
    if (!DecodeSigned(text, packed)) {
        return false;
    }
    low = PackedLow(packed);
    high = PackedHigh(packed);
    return true;
}

} // namespace

std::span<const CmdAttribute> AttributesOf(CmdKind kind) {
    switch (kind) {
    case CmdKind::SetMode:
        return kSetMode;
    case CmdKind::SetBaud:
    case CmdKind::SetPCBaud:
        return kBaud;
    case CmdKind::SendPicture:
        return kSendPicture;
    case CmdKind::SavePicture:
    case CmdKind::ShowPicture:
    case CmdKind::ClearPicture:
        return kPictureId;
    case CmdKind::SendFont:
        return kSendFont;
    case CmdKind::ShowText:
        return kShowText;
    case CmdKind::SetColor:
        return kSetColor;
    case CmdKind::Anchor:
        return kAnchor;
    case CmdKind::Repeat:
        return kRepeat;
    case CmdKind::Message:
        return kMessage;
    case CmdKind::Pause:
        return kPause;
    case CmdKind::Sound:
        return kSound;
    // ClearScreen and ClearAllPictures have no attributes; they leave the switch like an unknown
    // code and get the empty span.
    case CmdKind::ClearScreen:
    case CmdKind::ClearAllPictures:
        break;
    }
    return {};
}

// Numbers go out through QString::number of the stored field, so a packed pair whose high half is
// 32768 or more is written as a negative number, which DecodeSigned reads back.
QString EncodeField(const CBatchCmdData& record, CmdField field) {
    switch (field) {
    case CmdField::Mode:
        return QString::number(record.mode);
    case CmdField::Baud:
        return QString::number(record.baud);
    case CmdField::KeepAspectRatio:
        return QString::number(record.keepAspectRatio);
    case CmdField::BkColor:
        return QString::number(record.bkColor);
    case CmdField::Path:
        return record.path.Text();
    case CmdField::Id:
        return QString::number(record.id);
    case CmdField::Size:
        return QString::number(PackPair(record.size.width, record.size.height));
    case CmdField::Font:
        return QString::number(PackPair(record.font.width, record.font.height));
    case CmdField::Position:
        return QString::number(PackPair(record.position.x, record.position.y));
    case CmdField::Text:
        return record.text.Text();
    case CmdField::Fore:
        return QString::number(record.fore);
    case CmdField::Back:
        return QString::number(record.back);
    case CmdField::Name:
        return record.name.Text();
    case CmdField::Anchor:
        return record.anchor.Text();
    case CmdField::Prompt:
        return record.prompt.Text();
    case CmdField::Message:
        return record.message.Text();
    case CmdField::Elapse:
        return QString::number(record.elapse);
    }
    return QString();
}

// Text fields are assigned through CappedText, which cuts them to capacity, and cannot fail;
// numeric fields are written only when the text converts.
bool DecodeField(CBatchCmdData& record, CmdField field, QStringView text) {
    switch (field) {
    case CmdField::Mode:
        return DecodeSigned(text, record.mode);
    case CmdField::Baud:
        return DecodeSigned(text, record.baud);
    case CmdField::KeepAspectRatio:
        return DecodeSigned(text, record.keepAspectRatio);
    case CmdField::BkColor:
        return DecodeColor(text, record.bkColor);
    case CmdField::Path:
        record.path = text;
        return true;
    case CmdField::Id:
        return DecodeSigned(text, record.id);
    case CmdField::Size:
        return DecodePacked(text, record.size.width, record.size.height);
    case CmdField::Font:
        return DecodePacked(text, record.font.width, record.font.height);
    case CmdField::Position:
        return DecodePacked(text, record.position.x, record.position.y);
    case CmdField::Text:
        record.text = text;
        return true;
    case CmdField::Fore:
        return DecodeColor(text, record.fore);
    case CmdField::Back:
        return DecodeColor(text, record.back);
    case CmdField::Name:
        record.name = text;
        return true;
    case CmdField::Anchor:
        record.anchor = text;
        return true;
    case CmdField::Prompt:
        record.prompt = text;
        return true;
    case CmdField::Message:
        record.message = text;
        return true;
    case CmdField::Elapse:
        return DecodeSigned(text, record.elapse);
    }
    // Reached only for a field code that is none of the enumerators.
    return false;
}

} // namespace BATCHCMD

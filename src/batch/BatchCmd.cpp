/*
 * Holds the table of the 17 command kinds and the lookups built on it: by kind code, by element
 * name, and whether the connected terminal can carry a kind out. FillCatalogue turns every
 * available row into a template record with kind-specific defaults. AttachCatalogueTexts gives
 * loaded records the text numbers of their row.
 */
#include "batch/BatchCmd.h"

#include "link/DevLink.h"

#include <algorithm>
#include <array>

namespace BATCHCMD {

namespace {

// Row order is the order offered for composing, not code order: SetPCBaud, code 261, sits next to
// SetBaud.
constexpr std::array<BatchCmdKindInfo, 17> kCatalogue = {{
    {CmdKind::SetMode, "SetMode", 20120, 20140},
    {CmdKind::SetBaud, "SetBaud", 20121, 20141},
    {CmdKind::SetPCBaud, "SetPCBaud", 20136, 20156},
    {CmdKind::ClearScreen, "ClearScreen", 20122, 20142},
    {CmdKind::SendPicture, "SendPicture", 20123, 20143},
    {CmdKind::SavePicture, "SavePicture", 20124, 20144},
    {CmdKind::ShowPicture, "ShowPicture", 20125, 20145},
    {CmdKind::ClearPicture, "ClearPicture", 20126, 20146},
    {CmdKind::ClearAllPictures, "ClearAllPictures", 20127, 20147},
    {CmdKind::SendFont, "SendFont", 20128, 20148},
    {CmdKind::ShowText, "ShowText", 20129, 20149},
    {CmdKind::SetColor, "SetColor", 20130, 20150},
    {CmdKind::Anchor, "Anchor", 20131, 20151},
    {CmdKind::Repeat, "Repeat", 20132, 20152},
    {CmdKind::Pause, "Pause", 20133, 20153},
    {CmdKind::Message, "Message", 20134, 20154},
    {CmdKind::Sound, "Sound", 20135, 20155},
}};

CBatchCmdData TemplateFor(const BatchCmdKindInfo& row) {
    CBatchCmdData record = CBatchCmdData::OfKind(row.kind);
    record.nameTextId = row.nameTextId;
    record.descriptionTextId = row.descriptionTextId;
    if (row.kind == CmdKind::SendPicture) {
        record.keepAspectRatio = 1;
        record.bkColor = 0;
    }
    // A fresh text step shows in the common size, and a fresh colour step draws
    // white on black: a black-on-black start would hide every text that follows.
    if (row.kind == CmdKind::ShowText) {
        record.font = CmdSize{16, 16};
    }
    if (row.kind == CmdKind::SetColor) {
        record.fore = 0x00FFFFFF;
        record.back = 0;
    }
    return record;
}

} // namespace

// Example: maxLength 3 over "ab" followed by one surrogate pair (4 code units): unit 2 is the
// pair's high half, so the length drops to 2 and "ab" is returned rather than a lone half.
QString CutText(QStringView text, int maxLength) {
    if (text.size() <= maxLength) {
        return text.toString();
    }
    qsizetype length = maxLength;
    if (length > 0 && text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length).toString();
}

CBatchCmdData CBatchCmdData::OfKind(CmdKind kind) {
    CBatchCmdData record;
    record.kind = kind;
    return record;
}

std::span<const BatchCmdKindInfo> CommandCatalogue() {
    return kCatalogue;
}

// Linear search over the 17 rows.
const BatchCmdKindInfo* FindKindInfo(CmdKind kind) {
    const auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                                 [kind](const BatchCmdKindInfo& row) { return row.kind == kind; });
    return it != kCatalogue.end() ? &*it : nullptr;
}

// Compares against the Latin-1 element names, so "setmode" and "SETMODE" both give SetMode; kind
// is left alone when nothing matches.
bool KindFromElementName(QStringView name, CmdKind& kind) {
    for (const BatchCmdKindInfo& row : kCatalogue) {
        if (name.compare(QLatin1StringView(row.elementName), Qt::CaseInsensitive) == 0) {
            kind = row.kind;
            return true;
        }
    }
    return false;
}

bool IsBatchCmdAvailable(CmdKind kind, const CDevLink& link) {
    return WhyUnavailable(kind, link) == SkipReason::None;
}

SkipReason WhyUnavailable(CmdKind kind, const CDevLink& link) {
    switch (kind) {
    // The terminal's mode support is looked at only once the link is connected.
    case CmdKind::SetMode:
        if (!link.IsConnected()) {
            return SkipReason::NotConnected;
        }
        return link.Info().modeSupport != 0 ? SkipReason::None : SkipReason::NoWorkingModes;
    // SendFont checks only hardFont, without asking whether the link is connected.
    case CmdKind::SendFont:
        return link.Info().hardFont == 0 ? SkipReason::None : SkipReason::BuiltInFonts;
    default:
        return FindKindInfo(kind) != nullptr ? SkipReason::None : SkipReason::UnknownKind;
    }
}

// The list is cleared first, so calling again rebuilds it for the link's current state rather than
// appending.
void FillCatalogue(CBatchCmdList& list, const CDevLink& link) {
    list.clear();
    for (const BatchCmdKindInfo& row : kCatalogue) {
        if (IsBatchCmdAvailable(row.kind, link)) {
            list.push_back(TemplateFor(row));
        }
    }
}

// Records whose kind is not in the table keep whatever text numbers they had.
void AttachCatalogueTexts(CBatchCmdList& list) {
    for (CBatchCmdData& record : list) {
        if (const BatchCmdKindInfo* row = FindKindInfo(record.kind)) {
            record.nameTextId = row->nameTextId;
            record.descriptionTextId = row->descriptionTextId;
        }
    }
}

} // namespace BATCHCMD

/*
 * Implements the store rules behind the parameter pages. Each Store function copies the record and
 * checks the entered values in page order. It returns the first refusal, with the place of the
 * refused value, or else the copy with the values written in. Shared helpers check list
 * membership, length against a CappedText capacity, and whether a path resolved beside the batch
 * folder names a file. ApplyStore then either writes an accepted record back or sends the
 * rejection text to a reporter.
 */
#include "batch/BatchCmdRules.h"

#include "app/ResultReporter.h"
#include "batch/BatchFile.h"
#include "dialogs/NumberField.h"
#include "link/DevInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>

namespace BATCHCMD {

namespace {

// String-table numbers handed to StoreResult::Rejected; RejectionText loads them through
// LoadString.
constexpr int kMsgInvalidBaud = 20720;
constexpr int kMsgInvalidSlot = 20721;
constexpr int kMsgInvalidPictureFile = 20722;
constexpr int kMsgInvalidFontFile = 20723;
constexpr int kMsgInvalidFontSize = 20724;
constexpr int kMsgInvalidPause = 20725;
constexpr int kMsgInvalidSoundFile = 20726;

// In the order the pages offer them. These are also the only sizes the rules accept, so a size
// added to a page list must be added here too.
constexpr std::array<CmdSize, 5> kFontLibrarySizes = {{{16, 16}, {24, 24}, {32, 32}, {12, 24}, {16, 32}}};
constexpr std::array<CmdSize, 7> kTextFontSizes = {
    {{16, 16}, {24, 24}, {32, 32}, {6, 10}, {8, 16}, {12, 24}, {16, 32}}};

// Nothing chosen counts as not offered. Width and height must both match: {16, 32} is a font
// library size, but {32, 16} is not.
bool IsOffered(std::span<const CmdSize> sizes, const std::optional<CmdSize>& size) {
    return size.has_value() && std::find(sizes.begin(), sizes.end(), *size) != sizes.end();
}

bool NamesExistingFile(const QString& path, const QString& batchFolder) {
    // An empty path is refused before it is resolved. isFile also refuses a path that resolves to
    // a directory.
    return !path.isEmpty() && QFileInfo(ResolveBatchPath(path, batchFolder)).isFile();
}

// Nothing when the text fits a field of this capacity; else the refusal of the value at place field.
template <int Capacity> std::optional<StoreResult> TooLong(const QString& text, int field) {
    // Counts UTF-16 code units in the QString against the capacity's kMaxLength, so text is never
    // cut to fit, only refused.
    if (text.size() <= CappedText<Capacity>::kMaxLength) {
        return std::nullopt;
    }
    // The refusal carries its own text and no string number, so RejectionId stays 0 and
    // RejectionText returns this text.
    return StoreResult::RejectedText(TooLongText(CappedText<Capacity>::kMaxLength, int(text.size())), field);
}

quint32 ColorOrBlack(quint32 color) {
    // Only kNoColor is replaced; any other value is stored as given.
    return color == kNoColor ? 0 : color;
}

} // namespace

QString StoreResult::RejectionText() const {
    if (IsAccepted()) {
        return {};
    }
    // Text built at rejection time, such as the too-long message, takes precedence over the string
    // number.
    return m_text.isEmpty() ? LoadString(m_rejectionId) : m_text;
}

QString TooLongText(int maxLength, int length) {
    return QCoreApplication::translate("BatchCmdRules", "太长了：最多 %1 个字符（现有 %2 个）").arg(maxLength).arg(length);
}

bool ApplyStore(const StoreResult& result, CBatchCmdData& record, IResultReporter& reporter) {
    // On refusal, record is left exactly as it was; on acceptance the whole stored copy replaces
    // it.
    if (!result.IsAccepted()) {
        reporter.ShowResultText(ResultKind::Failure, result.RejectionText());
        return false;
    }
    record = result.Record();
    return true;
}

std::span<const CmdSize> FontLibrarySizes() {
    return kFontLibrarySizes;
}

std::span<const CmdSize> TextFontSizes() {
    return kTextFontSizes;
}

QString SizeEntryText(CmdSize size) {
    return QString::asprintf("%d x %d", size.width, size.height);
}

std::vector<BaudRow> OfferedBaudRows(const CDevInfo& info) {
    std::vector<BaudRow> rows;
    for (const BaudRow& row : BaudTable()) {
        // Rows with a rate of 0 or less are never offered. With maxBaud 115200, a row of 230400 is
        // left out, and table order is kept.
        if (row.baud > 0 && row.baud <= info.maxBaud) {
            rows.push_back(row);
        }
    }
    return rows;
}

QString UnsignedFieldText(qint32 value) {
    // Reinterprets the 32 bits, so -1 becomes "4294967295" rather than "-1".
    return QString::number(static_cast<quint32>(value));
}

std::optional<qint32> ParseUnsignedField(const QString& text) {
    // Accepts up to the quint32 maximum; the cast back to qint32 turns 4294967295 into -1, so a
    // value shown by UnsignedFieldText stores unchanged.
    const std::optional<quint32> value = ParseUnsignedNumber(text, std::numeric_limits<quint32>::max());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<qint32>(*value);
}

StoreResult StoreMode(const CBatchCmdData& record, bool modeZeroChosen) {
    CBatchCmdData stored = record;
    stored.mode = modeZeroChosen ? 0 : 1;
    return StoreResult::Accepted(stored);
}

StoreResult StoreBaud(const CBatchCmdData& record, std::optional<int> chosenBaud, const CDevInfo& info) {
    // The list is rebuilt from info at store time, so a rate chosen from an older list is refused
    // when it now exceeds maxBaud.
    const std::vector<BaudRow> offered = OfferedBaudRows(info);
    const bool isOffered =
        chosenBaud.has_value() &&
        std::any_of(offered.begin(), offered.end(), [&](const BaudRow& row) { return row.baud == *chosenBaud; });
    if (!isOffered) {
        return StoreResult::Rejected(kMsgInvalidBaud);
    }
    CBatchCmdData stored = record;
    stored.baud = *chosenBaud;
    return StoreResult::Accepted(stored);
}

StoreResult StoreSendPicture(const CBatchCmdData& record, const QString& path, bool keepAspectRatio, quint32 bkColor,
                             const QString& batchFolder) {
    // Length is checked before existence, so a path that is both too long and missing gets the
    // length message.
    if (auto refused = TooLong<260>(path, 0)) {
        return *refused;
    }
    if (!NamesExistingFile(path, batchFolder)) {
        return StoreResult::Rejected(kMsgInvalidPictureFile);
    }
    CBatchCmdData stored = record;
    stored.path = path;
    // The flag is stored as 1 or 0.
    stored.keepAspectRatio = keepAspectRatio ? 1 : 0;
    stored.bkColor = ColorOrBlack(bkColor);
    return StoreResult::Accepted(stored);
}

StoreResult StorePictureId(const CBatchCmdData& record, const QString& idText) {
    // Only the number format is checked here; a slot out of range is caught when the command runs.
    const std::optional<qint32> id = ParseUnsignedField(idText);
    if (!id) {
        return StoreResult::Rejected(kMsgInvalidSlot);
    }
    CBatchCmdData stored = record;
    stored.id = *id;
    return StoreResult::Accepted(stored);
}

StoreResult StoreSendFont(const CBatchCmdData& record, std::optional<CmdSize> size, const QString& path,
                          const QString& batchFolder) {
    // The size is place 0 and the path place 1, so a bad size is reported even when the path is
    // also wrong.
    if (!IsOffered(kFontLibrarySizes, size)) {
        return StoreResult::Rejected(kMsgInvalidFontSize, 0);
    }
    if (auto refused = TooLong<260>(path, 1)) {
        return *refused;
    }
    if (!NamesExistingFile(path, batchFolder)) {
        return StoreResult::Rejected(kMsgInvalidFontFile, 1);
    }
    CBatchCmdData stored = record;
    // IsOffered has already confirmed that size holds a value.
    stored.size = *size;
    stored.path = path;
    return StoreResult::Accepted(stored);
}

StoreResult StoreShowText(const CBatchCmdData& record, std::optional<CmdSize> font, CmdPoint position,
                          const QString& text) {
    if (!IsOffered(kTextFontSizes, font)) {
        return StoreResult::Rejected(kMsgInvalidFontSize, 0);
    }
    // The position is never refused; only the size (place 0) and the text (place 2) can be.
    if (auto refused = TooLong<128>(text, 2)) {
        return *refused;
    }
    CBatchCmdData stored = record;
    stored.font = *font;
    stored.text = text;
    stored.position = position;
    return StoreResult::Accepted(stored);
}

StoreResult StoreColors(const CBatchCmdData& record, quint32 fore, quint32 back) {
    CBatchCmdData stored = record;
    stored.fore = ColorOrBlack(fore);
    stored.back = ColorOrBlack(back);
    return StoreResult::Accepted(stored);
}

StoreResult StoreAnchor(const CBatchCmdData& record, const QString& name) {
    if (auto refused = TooLong<64>(name, 0)) {
        return *refused;
    }
    CBatchCmdData stored = record;
    stored.name = name;
    return StoreResult::Accepted(stored);
}

StoreResult StoreRepeat(const CBatchCmdData& record, const QString& anchor, const QString& prompt) {
    // When both are too long, the anchor at place 0 is the one reported.
    if (auto refused = TooLong<64>(anchor, 0)) {
        return *refused;
    }
    if (auto refused = TooLong<128>(prompt, 1)) {
        return *refused;
    }
    CBatchCmdData stored = record;
    stored.anchor = anchor;
    stored.prompt = prompt;
    return StoreResult::Accepted(stored);
}

StoreResult StoreMessage(const CBatchCmdData& record, const QString& text) {
    if (auto refused = TooLong<260>(text, 0)) {
        return *refused;
    }
    CBatchCmdData stored = record;
    stored.message = text;
    return StoreResult::Accepted(stored);
}

StoreResult StorePause(const CBatchCmdData& record, const QString& elapseText) {
    // Like the slot, a pause of 4294967295 is stored as -1.
    const std::optional<qint32> elapse = ParseUnsignedField(elapseText);
    if (!elapse) {
        return StoreResult::Rejected(kMsgInvalidPause);
    }
    CBatchCmdData stored = record;
    stored.elapse = *elapse;
    return StoreResult::Accepted(stored);
}

StoreResult StoreSound(const CBatchCmdData& record, const QString& path, const QString& batchFolder) {
    // The same order as SendPicture: length first, then existence beside the batch folder.
    if (auto refused = TooLong<260>(path, 0)) {
        return *refused;
    }
    if (!NamesExistingFile(path, batchFolder)) {
        return StoreResult::Rejected(kMsgInvalidSoundFile);
    }
    CBatchCmdData stored = record;
    stored.path = path;
    return StoreResult::Accepted(stored);
}

} // namespace BATCHCMD

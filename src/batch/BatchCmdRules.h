#pragma once

#include "batch/BatchCmd.h"
#include "link/BaudTable.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

class CDevInfo;
class IResultReporter;

namespace BATCHCMD {

// The rules by which the parameter pages store what the user entered into a
// record. Each takes the record as it is and the entered values, and answers
// either the record with the values stored or the message that rejects them,
// with the place of the refused value among the entered ones (0 for the first),
// so the page can put the cursor there; the record passed in is never changed.
// Nothing entered is ever cut to fit: a value longer than its field is refused.
class StoreResult {
public:
    static StoreResult Accepted(const CBatchCmdData& record) { return StoreResult(record, 0, {}, 0); }
    static StoreResult Rejected(int messageId, int field = 0) { return StoreResult(std::nullopt, messageId, {}, field); }
    static StoreResult RejectedText(const QString& text, int field) { return StoreResult(std::nullopt, 0, text, field); }

    bool IsAccepted() const { return m_record.has_value(); }
    // The record with the values stored; only when accepted.
    const CBatchCmdData& Record() const { return *m_record; }
    // The string number of the rejection message; 0 when accepted or when the text is not from the string table.
    int RejectionId() const { return m_rejectionId; }
    // What the user reads: the rejection message; empty when accepted.
    QString RejectionText() const;
    // The place of the refused value among the entered values.
    int RejectedField() const { return m_field; }

private:
    StoreResult(std::optional<CBatchCmdData> record, int rejectionId, QString text, int field)
        : m_record(std::move(record)), m_rejectionId(rejectionId), m_text(std::move(text)), m_field(field) {}

    std::optional<CBatchCmdData> m_record;
    int m_rejectionId;
    QString m_text;
    int m_field;
};

// The refusal of an entry longer than its field: "最多 n 个字符（现有 m 个）".
QString TooLongText(int maxLength, int length);

// Writes an accepted result into record and answers true; otherwise reports the
// rejection message as a failure, leaves record as it was and answers false.
bool ApplyStore(const StoreResult& result, CBatchCmdData& record, IResultReporter& reporter);

// The glyph sizes offered for a font library, in offering order.
std::span<const CmdSize> FontLibrarySizes();
// The glyph sizes offered for text, in offering order.
std::span<const CmdSize> TextFontSizes();
// The list text of a size, "16 x 32".
QString SizeEntryText(CmdSize size);
// The list value of a size: height in the high 16 bits, width in the low 16 bits.
inline qint32 SizeEntryValue(CmdSize size) {
    return PackPair(size.width, size.height);
}

// The baud rates offered for SetBaud and SetPCBaud: the rows of the baud table
// up to the terminal's MaxBaud, in table order.
std::vector<BaudRow> OfferedBaudRows(const CDevInfo& info);

// A record's slot or pause as its page shows it: the 32 bits written as an
// unsigned number, so a -1 read from a file ("do nothing") reads 4294967295.
QString UnsignedFieldText(qint32 value);
// Reads such a field back: an unsigned decimal number (digits only, blanks
// around allowed) up to 4294967295 whose 32 bits become the signed field, so a
// value shown by UnsignedFieldText stores unchanged; nothing otherwise.
std::optional<qint32> ParseUnsignedField(const QString& text);

// SetMode: mode 0 when its choice is set, else mode 1. Always accepted.
StoreResult StoreMode(const CBatchCmdData& record, bool modeZeroChosen);
// SetBaud, SetPCBaud: the chosen rate must be one of the offered rates (20720).
StoreResult StoreBaud(const CBatchCmdData& record, std::optional<int> chosenBaud, const CDevInfo& info);
// SendPicture: the path must fit its field and name an existing file (20722), a
// relative one looked for beside the batch file first (batchFolder, may be
// empty); kNoColor as background stores black.
StoreResult StoreSendPicture(const CBatchCmdData& record, const QString& path, bool keepAspectRatio, quint32 bkColor,
                             const QString& batchFolder = QString());
// SavePicture, ShowPicture, ClearPicture: the slot must be an unsigned decimal number (20721);
// its range is checked when the command runs.
StoreResult StorePictureId(const CBatchCmdData& record, const QString& idText);
// SendFont: a size from FontLibrarySizes (20724), then a path naming an existing file (20723).
StoreResult StoreSendFont(const CBatchCmdData& record, std::optional<CmdSize> size, const QString& path,
                          const QString& batchFolder = QString());
// ShowText: a size from TextFontSizes (20724), the position, and a text that fits its field.
StoreResult StoreShowText(const CBatchCmdData& record, std::optional<CmdSize> font, CmdPoint position,
                          const QString& text);
// SetColor: kNoColor stores black. Always accepted.
StoreResult StoreColors(const CBatchCmdData& record, quint32 fore, quint32 back);
// Anchor: the name, when it fits its field.
StoreResult StoreAnchor(const CBatchCmdData& record, const QString& name);
// Repeat: mark name and prompt, when they fit their fields.
StoreResult StoreRepeat(const CBatchCmdData& record, const QString& anchor, const QString& prompt);
// Message: the text, when it fits its field.
StoreResult StoreMessage(const CBatchCmdData& record, const QString& text);
// Pause: milliseconds as an unsigned decimal number (20725).
StoreResult StorePause(const CBatchCmdData& record, const QString& elapseText);
// Sound: the path must fit its field and name an existing file (20726).
StoreResult StoreSound(const CBatchCmdData& record, const QString& path, const QString& batchFolder = QString());

} // namespace BATCHCMD

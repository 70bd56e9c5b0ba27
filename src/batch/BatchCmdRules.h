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
// either the record with the values stored or the number of the message that
// rejects them; the record passed in is never changed.
class StoreResult {
public:
    static StoreResult Accepted(const CBatchCmdData& record) { return StoreResult(record, 0); }
    static StoreResult Rejected(int messageId) { return StoreResult(std::nullopt, messageId); }

    bool IsAccepted() const { return m_record.has_value(); }
    // The record with the values stored; only when accepted.
    const CBatchCmdData& Record() const { return *m_record; }
    // The string number of the rejection message; 0 when accepted.
    int RejectionId() const { return m_rejectionId; }

private:
    StoreResult(std::optional<CBatchCmdData> record, int rejectionId)
        : m_record(std::move(record)), m_rejectionId(rejectionId) {}

    std::optional<CBatchCmdData> m_record;
    int m_rejectionId;
};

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
// SendPicture: the path (cut to its field) must name an existing file (20722);
// kNoColor as background stores black.
StoreResult StoreSendPicture(const CBatchCmdData& record, const QString& path, bool keepAspectRatio, quint32 bkColor);
// SavePicture, ShowPicture, ClearPicture: the slot must be an unsigned decimal number (20721);
// its range is checked when the command runs.
StoreResult StorePictureId(const CBatchCmdData& record, const QString& idText);
// SendFont: a size from FontLibrarySizes (20724), then a path naming an existing file (20723).
StoreResult StoreSendFont(const CBatchCmdData& record, std::optional<CmdSize> size, const QString& path);
// ShowText: a size from TextFontSizes (20724); the text is cut to its field and the position reset to 0, 0.
StoreResult StoreShowText(const CBatchCmdData& record, std::optional<CmdSize> font, const QString& text);
// SetColor: kNoColor stores black. Always accepted.
StoreResult StoreColors(const CBatchCmdData& record, quint32 fore, quint32 back);
// Anchor: the name, cut to its field. Always accepted.
StoreResult StoreAnchor(const CBatchCmdData& record, const QString& name);
// Repeat: mark name and prompt, cut to their fields. Always accepted.
StoreResult StoreRepeat(const CBatchCmdData& record, const QString& anchor, const QString& prompt);
// Message: the text, cut to its field. Always accepted.
StoreResult StoreMessage(const CBatchCmdData& record, const QString& text);
// Pause: milliseconds as an unsigned decimal number (20725).
StoreResult StorePause(const CBatchCmdData& record, const QString& elapseText);
// Sound: the path (cut to its field) must name an existing file (20726).
StoreResult StoreSound(const CBatchCmdData& record, const QString& path);

} // namespace BATCHCMD

#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <list>
#include <span>

class CDevLink;

namespace BATCHCMD {

// Kind code of a batch command: terminal commands 0 … 10, steps the PC carries
// out itself 256 … 261. The type holds any 32-bit value, so a code read from
// elsewhere stays representable and is simply not valid.
enum class CmdKind : qint32 {
    SetMode = 0,
    SetBaud = 1,
    ClearScreen = 2,
    SendPicture = 3,
    SavePicture = 4,
    ShowPicture = 5,
    ClearPicture = 6,
    ClearAllPictures = 7,
    SendFont = 8,
    ShowText = 9,
    SetColor = 10,
    Anchor = 256,
    Repeat = 257,
    Message = 258,
    Pause = 259,
    Sound = 260,
    SetPCBaud = 261,
};

// A colour value (0x00BBGGRR) that means "no colour chosen".
constexpr quint32 kNoColor = 0xFFFFFFFF;

// Cuts text to at most maxLength UTF-16 code units, never between the two halves of a surrogate pair.
QString CutText(QStringView text, int maxLength);

// A text field of fixed capacity: like a zero-terminated array of Capacity code
// units it keeps at most Capacity - 1 of them, and longer input is cut.
template <int Capacity> class CappedText {
public:
    static constexpr int kMaxLength = Capacity - 1;

    CappedText() = default;
    CappedText(QStringView text) : m_text(CutText(text, kMaxLength)) {}
    CappedText(const QString& text) : CappedText(QStringView(text)) {}
    CappedText(const char16_t* text) : CappedText(QStringView(text)) {}

    const QString& Text() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }

    friend bool operator==(const CappedText&, const CappedText&) = default;

private:
    QString m_text;
};

// Two numbers kept as one 32-bit value: the first in the low 16 bits, the second in the high 16 bits.
constexpr qint32 PackPair(qint32 low, qint32 high) {
    return static_cast<qint32>((static_cast<quint32>(high) << 16) | (static_cast<quint32>(low) & 0xFFFF));
}
constexpr qint32 PackedLow(qint32 packed) {
    return static_cast<qint32>(static_cast<quint32>(packed) & 0xFFFF);
}
constexpr qint32 PackedHigh(qint32 packed) {
    return static_cast<qint32>(static_cast<quint32>(packed) >> 16);
}

// Glyph size in pixels.
struct CmdSize {
    qint32 width = 0;
    qint32 height = 0;
    friend bool operator==(const CmdSize&, const CmdSize&) = default;
};

// Screen position in pixels.
struct CmdPoint {
    qint32 x = 0;
    qint32 y = 0;
    friend bool operator==(const CmdPoint&, const CmdPoint&) = default;
};

// Why a command cannot be carried out on the terminal as it is now; None when it can.
enum class SkipReason : qint32 {
    None = 0,
    NotConnected,   // SetMode: no terminal is connected
    NoWorkingModes, // SetMode: the terminal has no working modes
    BuiltInFonts,   // SendFont: the terminal has its fonts built in
    UnknownKind,    // a code that is no kind of command
};

// One batch command: its kind, the string numbers of its name and description
// (0 until assigned) and its parameters. A plain value: copies are whole and
// independent. Each kind uses only its own fields; the others stay 0 or empty.
struct CBatchCmdData {
    CmdKind kind = CmdKind::SetMode;
    quint32 nameTextId = 0;
    quint32 descriptionTextId = 0;

    qint32 mode = 0;            // SetMode: working mode 0 or 1
    qint32 baud = 0;            // SetBaud, SetPCBaud: bits per second
    qint32 keepAspectRatio = 0; // SendPicture: 1 keeps the aspect ratio, 0 stretches
    quint32 bkColor = 0;        // SendPicture: colour around the picture (0x00BBGGRR)
    CappedText<260> path;       // SendPicture, SendFont, Sound: the file
    qint32 id = 0;              // SavePicture, ShowPicture, ClearPicture: slot counted from 0
    CmdSize size;               // SendFont: glyph size of the font library
    CmdPoint position;          // ShowText: where the text starts
    CmdSize font;               // ShowText: glyph size of the font
    CappedText<128> text;       // ShowText: the text
    quint32 fore = 0;           // SetColor: foreground (0x00BBGGRR)
    quint32 back = 0;           // SetColor: background (0x00BBGGRR)
    CappedText<64> name;        // Anchor: name of the repeat mark
    CappedText<64> anchor;      // Repeat: repeat mark to go back to
    CappedText<128> prompt;     // Repeat: question before repeating; empty for the standard one
    CappedText<260> message;    // Message: text of the message box
    qint32 elapse = 0;          // Pause: milliseconds
    // Set on a record loaded to be run while the terminal could not carry it out:
    // its attributes were not read, and it stays only to hold its place in the file.
    SkipReason unavailable = SkipReason::None;

    // A record of this kind with every text number and parameter 0 or empty.
    static CBatchCmdData OfKind(CmdKind kind);

    friend bool operator==(const CBatchCmdData&, const CBatchCmdData&) = default;
};

// A batch in execution order. A linked list, so that references to its records
// (tree items, the runner's position) stay valid while records are added or removed.
using CBatchCmdList = std::list<CBatchCmdData>;

// One kind: its code, the element name that batch files use and its string numbers.
struct BatchCmdKindInfo {
    CmdKind kind;
    const char* elementName;
    quint32 nameTextId;
    quint32 descriptionTextId;
};

// The 17 kinds in the order in which commands are offered for composing a batch.
std::span<const BatchCmdKindInfo> CommandCatalogue();

// The catalogue row of this kind, or nullptr when the code is not a valid kind.
const BatchCmdKindInfo* FindKindInfo(CmdKind kind);

// The kind whose element name equals name regardless of letter case; false when there is none.
bool KindFromElementName(QStringView name, CmdKind& kind);

// Whether this kind can be used with the terminal connection as it is now:
// SetMode needs an open port and a terminal with mode support, SendFont a
// terminal without built-in fonts; any other valid kind can; an invalid code cannot.
bool IsBatchCmdAvailable(CmdKind kind, const CDevLink& link);
// Why this kind cannot be used with the terminal connection as it is now; None when it can.
SkipReason WhyUnavailable(CmdKind kind, const CDevLink& link);

// Empties the list, then appends one template record per available catalogue
// row, in catalogue order: kind and text numbers set, parameters 0 or empty,
// except that SendPicture keeps the aspect ratio on a black background, ShowText
// uses the 16 x 16 font and SetColor draws white on black.
void FillCatalogue(CBatchCmdList& list, const CDevLink& link);

// Sets the text numbers of every record whose kind is in the catalogue.
void AttachCatalogueTexts(CBatchCmdList& list);

} // namespace BATCHCMD

/*
 * Reads the terminal's information reply with one regular expression per key, each searched
 * anywhere in the text. The required keys are read in the order Version, Resolution, MaxPictures,
 * BitsPixel, and each is written into info as it passes; the optional keys fall back to defaults.
 * Every number goes through NumberValue, which saturates, and then through a clamp or range check,
 * so a huge number ends at a bound instead of wrapping.
 */
#include "link/TerminalInfoText.h"

#include "link/DevInfo.h"
#include "link/Protocol.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Blanks are spaces and tabs; every line ends with a bare line feed right after its last number.
const QString kBlanks = QStringLiteral("[ \\t]*");
const QString kNumber = QStringLiteral("(\\d+)");
const QString kLineEnd = kBlanks + QStringLiteral("\\n");

// The pattern is the key, optional blanks, "=", optional blanks, the value and the line end; the
// first match in the text wins.
QRegularExpression KeyPattern(const QString& key, const QString& valuePattern) {
    return QRegularExpression(key + kBlanks + QStringLiteral("=") + kBlanks + valuePattern + kLineEnd,
                              QRegularExpression::CaseInsensitiveOption);
}

// A number's first 31 characters at most are converted; one too long for 64 bits
// saturates, so that the clamps that follow see it as the large number it is.
qint64 NumberValue(const QString& digits) {
    bool ok = false;
    // toLongLong fails on a number beyond 64 bits, such as twenty nines, and that failure is read
    // as the largest value.
    const qint64 value = digits.left(31).toLongLong(&ok);
    return ok ? value : std::numeric_limits<qint64>::max();
}

void AddNote(QStringList* notes, const QString& text) {
    if (notes != nullptr) {
        notes->append(text);
    }
}

bool IsScreenSide(qint64 side) {
    return side >= 1 && side <= protocol::kMaxScreenSide;
}

int ClampToInt(qint64 value) {
    // For example, a Baudrate of 5000000000 becomes INT_MAX.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

bool FindNumber(const QString& text, const QString& key, qint64& value) {
    const QRegularExpressionMatch match = KeyPattern(key, kNumber).match(text);
    if (!match.hasMatch()) {
        return false;
    }
    value = NumberValue(match.captured(1));
    return true;
}

} // namespace

bool ParseTerminalInfo(const QString& text, int portBaud, CDevInfo& info, int& delayTimeMs, QStringList* notes) {
    static const QRegularExpression version =
        KeyPattern(QStringLiteral("Version"), kNumber + QStringLiteral(".") + kNumber);
    static const QRegularExpression resolution =
        KeyPattern(QStringLiteral("Resolution"), kNumber + kBlanks + QStringLiteral("[xX]") + kBlanks + kNumber);

    const QRegularExpressionMatch versionMatch = version.match(text);
    if (!versionMatch.hasMatch()) {
        return false;
    }
    info.SetVersion(ClampToInt(NumberValue(versionMatch.captured(1))),
                    ClampToInt(NumberValue(versionMatch.captured(2))));

    const QRegularExpressionMatch resolutionMatch = resolution.match(text);
    if (!resolutionMatch.hasMatch()) {
        return false;
    }
    const qint64 width = NumberValue(resolutionMatch.captured(1));
    const qint64 height = NumberValue(resolutionMatch.captured(2));
    // The note shows the digits as received, cut to 31, rather than their saturated value.
    if (!IsScreenSide(width) || !IsScreenSide(height)) {
        AddNote(notes, QCoreApplication::translate("TerminalInfoText",
                                                   "终端报告的分辨率 %1 x %2 不可能（每边应为 1 … %3），不接受这个回答")
                           .arg(resolutionMatch.captured(1).left(31), resolutionMatch.captured(2).left(31))
                           .arg(protocol::kMaxScreenSide));
        return false;
    }
    info.width = int(width);
    info.height = int(height);

    qint64 value = 0;
    if (!FindNumber(text, QStringLiteral("MaxPictures"), value)) {
        return false;
    }
    // A saturated number is named as an over-long number instead of being printed as the saturated
    // value.
    if (value > protocol::kMaxPictureSlots) {
        AddNote(notes, QCoreApplication::translate("TerminalInfoText",
                                                   "终端报告的图象数 %1 超出图象编号的 16 位范围，按 %2 处理")
                           .arg(value == std::numeric_limits<qint64>::max()
                                    ? QCoreApplication::translate("TerminalInfoText", "（超长数字）")
                                    : QString::number(value))
                           .arg(protocol::kMaxPictureSlots));
        value = protocol::kMaxPictureSlots;
    }
    info.maxPictures = int(value);

    // A value that SetBitsPixel refuses ends the parse, just as a missing key does.
    if (!FindNumber(text, QStringLiteral("BitsPixel"), value) || !info.SetBitsPixel(ClampToInt(value))) {
        return false;
    }

    // Defaults when a key is absent are the port's rate, 115200 for MaxBaud, kDefaultDelayTimeMs,
    // and 1 for both flags; any non-zero flag value counts as 1.
    info.terminalBaud = FindNumber(text, QStringLiteral("Baudrate"), value) ? ClampToInt(value) : portBaud;
    info.maxBaud = FindNumber(text, QStringLiteral("MaxBaud"), value) ? ClampToInt(value) : 115200;
    // DelayTime is cut at kMaxDelayTimeMs, so 500000 gives 120000; digits alone can never make it
    // negative.
    delayTimeMs = FindNumber(text, QStringLiteral("DelayTime"), value) ? int(std::min<qint64>(value, kMaxDelayTimeMs))
                                                                       : kDefaultDelayTimeMs;
    info.hardFont = FindNumber(text, QStringLiteral("HardFont"), value) ? (value != 0 ? 1 : 0) : 1;
    info.cmdSizeField = FindNumber(text, QStringLiteral("CmdSizeField"), value) ? (value != 0 ? 1 : 0) : 1;
    return true;
}

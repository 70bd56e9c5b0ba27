#include "link/TerminalInfoText.h"

#include "link/DevInfo.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Blanks are spaces and tabs; every line ends with a bare line feed right after its last number.
const QString kBlanks = QStringLiteral("[ \\t]*");
const QString kNumber = QStringLiteral("(\\d+)");
const QString kLineEnd = kBlanks + QStringLiteral("\\n");

QRegularExpression KeyPattern(const QString& key, const QString& valuePattern) {
    return QRegularExpression(key + kBlanks + QStringLiteral("=") + kBlanks + valuePattern + kLineEnd,
                              QRegularExpression::CaseInsensitiveOption);
}

// A number's first 31 characters at most are converted.
qint64 NumberValue(const QString& digits) {
    return digits.left(31).toLongLong();
}

int ClampToInt(qint64 value) {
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

bool ParseTerminalInfo(const QString& text, int portBaud, CDevInfo& info, int& delayTimeMs) {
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
    info.width = ClampToInt(NumberValue(resolutionMatch.captured(1)));
    info.height = ClampToInt(NumberValue(resolutionMatch.captured(2)));

    qint64 value = 0;
    if (!FindNumber(text, QStringLiteral("MaxPictures"), value)) {
        return false;
    }
    info.maxPictures = ClampToInt(value);

    if (!FindNumber(text, QStringLiteral("BitsPixel"), value) || !info.SetBitsPixel(ClampToInt(value))) {
        return false;
    }

    info.terminalBaud = FindNumber(text, QStringLiteral("Baudrate"), value) ? ClampToInt(value) : portBaud;
    info.maxBaud = FindNumber(text, QStringLiteral("MaxBaud"), value) ? ClampToInt(value) : 115200;
    delayTimeMs = FindNumber(text, QStringLiteral("DelayTime"), value) ? int(std::min<qint64>(value, kMaxDelayTimeMs))
                                                                       : kDefaultDelayTimeMs;
    info.hardFont = FindNumber(text, QStringLiteral("HardFont"), value) ? (value != 0 ? 1 : 0) : 1;
    info.cmdSizeField = FindNumber(text, QStringLiteral("CmdSizeField"), value) ? (value != 0 ? 1 : 0) : 1;
    return true;
}

/*
 * Reads the two configurable protocol constants from the settings and parses the guard's text.
 */
#include "link/Protocol.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

namespace protocol {

bool ParseCommandGuard(const QString& text, std::array<quint8, 4>& guard) {
    // simplified collapses runs of blanks, so " 5a  A5 5A A5 " splits into four parts.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != int(guard.size())) {
        return false;
    }
    // Exactly two hexadecimal digits per byte: a number reader would also take "+F" or "0x".
    static const QRegularExpression hexByte(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    // Parsing goes into a copy that is assigned only after all four parts pass, so a bad text
    // leaves the guard unchanged.
    std::array<quint8, 4> parsed{};
    for (int i = 0; i < parts.size(); ++i) {
        if (!hexByte.match(parts[i]).hasMatch()) {
            return false;
        }
        parsed[i] = quint8(parts[i].toUInt(nullptr, 16));
    }
    guard = parsed;
    return true;
}

ProtocolConstants LoadProtocolConstants(QSettings& settings) {
    ProtocolConstants constants;
    settings.beginGroup(QStringLiteral("Protocol"));
    bool ok = false;
    // A missing or non-numeric key fails toInt, and 256 fails the range check; both keep the
    // default.
    const int ack = settings.value(QStringLiteral("HandshakeAck")).toInt(&ok);
    if (ok && ack >= 0 && ack <= 0xFF) {
        constants.handshakeAck = quint8(ack);
    }
    const QVariant guard = settings.value(QStringLiteral("CommandGuard"));
    if (guard.isValid()) {
        // The result is not checked: a failed parse leaves the default guard in place.
        ParseCommandGuard(guard.toString(), constants.commandGuard);
    }
    settings.endGroup();
    return constants;
}

} // namespace protocol

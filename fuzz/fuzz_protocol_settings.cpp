// The "Protocol" settings section as a user or a broken file leaves it: the
// command guard text is taken only as four two-digit hexadecimal bytes, and
// whatever the file holds, loading gives either its value or the default.
#include "FuzzSupport.h"

#include "link/Protocol.h"

#include <QScopeGuard>
#include <QSettings>

namespace {

QString GuardText(const std::array<quint8, 4>& guard) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(guard[0], 2, 16, QLatin1Char('0'))
        .arg(guard[1], 2, 16, QLatin1Char('0'))
        .arg(guard[2], 2, 16, QLatin1Char('0'))
        .arg(guard[3], 2, 16, QLatin1Char('0'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const bool asFile = (input.Byte() & 1) != 0;
    const QByteArray bytes = input.Rest();
    if (!asFile) {
        const QString text = QString::fromUtf8(bytes);
        std::array<quint8, 4> guard = {1, 2, 3, 4};
        if (protocol::ParseCommandGuard(text, guard)) {
            // Accepted text is the four bytes written back, up to blanks and letter case.
            FUZZ_CHECK(text.simplified().compare(GuardText(guard), Qt::CaseInsensitive) == 0);
        } else {
            FUZZ_CHECK((guard == std::array<quint8, 4>{1, 2, 3, 4}));
        }
        return 0;
    }
    // A name of its own per run: settings files are cached by name.
    static quint64 run = 0;
    const QString path = fuzz::WriteScratchFile(QStringLiteral("settings-%1.conf").arg(++run), bytes);
    const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
    QSettings settings(path, QSettings::IniFormat);
    const protocol::ProtocolConstants constants = protocol::LoadProtocolConstants(settings);
    const QVariant guardValue = settings.value(QStringLiteral("Protocol/CommandGuard"));
    std::array<quint8, 4> parsed{};
    if (!guardValue.isValid() || !protocol::ParseCommandGuard(guardValue.toString(), parsed)) {
        FUZZ_CHECK(constants.commandGuard == protocol::ProtocolConstants().commandGuard);
    } else {
        FUZZ_CHECK(constants.commandGuard == parsed);
    }
    return 0;
}

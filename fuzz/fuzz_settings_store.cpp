// The settings file as a crash, a power loss or a hand edit leaves it, loaded by
// the store and flushed back. A file the store does not take is kept whole as
// VKT-LCD.conf.bad and the store starts empty; whatever the store writes, the
// next load takes as it is and reads the same values back.
#include "FuzzSupport.h"

#include "app/SettingsStore.h"

#include <QSettings>

namespace {

QString SettingsPath() {
    return fuzz::ScratchFolder().filePath(QStringLiteral("config/ZKW/VKT-LCD.conf"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Before the first store: Qt takes the user's configuration folder once.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fuzz::ScratchFolder().filePath(QStringLiteral("config"))));
    QDir().mkpath(fuzz::ScratchFolder().filePath(QStringLiteral("config/ZKW")));
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const int number = int(input.Word()) - 32768;
    const QString text = QString::fromUtf8(input.Take(input.Byte()));
    const QByteArray file = input.Rest();
    const QString path = SettingsPath();
    QFile::remove(path + QStringLiteral(".bad"));
    {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
    }
    {
        CSettingsStore store;
        if (QFile::exists(path + QStringLiteral(".bad"))) {
            QFile kept(path + QStringLiteral(".bad"));
            FUZZ_CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == file);
            FUZZ_CHECK(!store.RepairNotice().isEmpty());
            FUZZ_CHECK(store.Settings().allKeys().isEmpty());
        } else {
            FUZZ_CHECK(store.RepairNotice().isEmpty());
        }
        store.WriteInt(QStringLiteral("Fuzz"), QStringLiteral("Number"), number);
        store.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Text"), text);
        FUZZ_CHECK(store.Flush());
    }
    QFile::remove(path + QStringLiteral(".bad"));
    const CSettingsStore again;
    FUZZ_CHECK(again.RepairNotice().isEmpty());
    FUZZ_CHECK(!QFile::exists(path + QStringLiteral(".bad")));
    FUZZ_CHECK(again.GetInt(QStringLiteral("Fuzz"), QStringLiteral("Number"), number + 1) == number);
    FUZZ_CHECK(again.GetString(QStringLiteral("Fuzz"), QStringLiteral("Text")) == text);
    return 0;
}

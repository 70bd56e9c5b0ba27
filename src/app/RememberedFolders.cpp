/*
 * Reads and writes the three dialog folders under fixed keys of the "Settings" section, filling
 * any empty one from a standard folder of the platform. It also derives the folder to remember
 * from a path a dialog returned. Stored folders are used and written back as they are, without a
 * check that they still exist.
 */
#include "app/RememberedFolders.h"

#include "app/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("Settings");
constexpr int kMaxPathCharacters = 259;

QString WithSeparator(const QString& folder) {
    // cleanPath drops any trailing separator, so exactly one is added: "/home/me/" and "/home/me"
    // both give "/home/me/" on POSIX.
    return QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator();
}

// Where a dialog starts before the user chose any file of its kind: the user's
// own folder for that kind, never the folder the program was started from.
QString FirstFolder(QStandardPaths::StandardLocation location) {
    // The standard location may be empty or name a folder not yet created; in either case home is
    // used.
    const QString folder = QStandardPaths::writableLocation(location);
    return WithSeparator(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
}

} // namespace

void RememberedFolders::Load(const CSettingsStore& store) {
    font = store.GetString(kSection, QStringLiteral("FontInitDir"));
    picture = store.GetString(kSection, QStringLiteral("PictureInitDir"));
    batch = store.GetString(kSection, QStringLiteral("BatchInitDir"));
    // Only empty values are replaced, so a stored folder that has since been deleted is still
    // used.
    if (font.isEmpty()) {
        font = FirstFolder(QStandardPaths::HomeLocation);
    }
    if (picture.isEmpty()) {
        picture = FirstFolder(QStandardPaths::PicturesLocation);
    }
    if (batch.isEmpty()) {
        batch = FirstFolder(QStandardPaths::HomeLocation);
    }
}

void RememberedFolders::Save(CSettingsStore& store) const {
    store.WriteString(kSection, QStringLiteral("FontInitDir"), font);
    store.WriteString(kSection, QStringLiteral("PictureInitDir"), picture);
    store.WriteString(kSection, QStringLiteral("BatchInitDir"), batch);
}

QString FolderOfChosenPath(const QString& chosenPath) {
    // The cut comes before the search, so a separator beyond 259 characters is never found. For
    // example "/home/me/a.bmp" gives "/home/me/", and a bare file name with no separator gives an
    // empty text.
    const QString path = QDir::toNativeSeparators(chosenPath.left(kMaxPathCharacters));
    const int lastSeparator = path.lastIndexOf(QDir::separator());
    if (lastSeparator < 0) {
        return QString();
    }
    return path.left(lastSeparator + 1);
}

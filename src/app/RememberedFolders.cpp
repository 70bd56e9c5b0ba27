#include "app/RememberedFolders.h"

#include "app/SettingsStore.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("Settings");
constexpr int kMaxPathCharacters = 259;

} // namespace

void RememberedFolders::Load(const CSettingsStore& store) {
    font = store.GetString(kSection, QStringLiteral("FontInitDir"));
    picture = store.GetString(kSection, QStringLiteral("PictureInitDir"));
    batch = store.GetString(kSection, QStringLiteral("BatchInitDir"));
}

void RememberedFolders::Save(CSettingsStore& store) const {
    store.WriteString(kSection, QStringLiteral("FontInitDir"), font);
    store.WriteString(kSection, QStringLiteral("PictureInitDir"), picture);
    store.WriteString(kSection, QStringLiteral("BatchInitDir"), batch);
}

QString FolderOfChosenPath(const QString& chosenPath) {
    const QString path = QDir::toNativeSeparators(chosenPath.left(kMaxPathCharacters));
    const int lastSeparator = path.lastIndexOf(QDir::separator());
    if (lastSeparator < 0) {
        return QString();
    }
    return path.left(lastSeparator + 1);
}

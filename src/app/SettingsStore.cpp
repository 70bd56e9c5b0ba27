#include "app/SettingsStore.h"

#include "app/CheckedSave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>
#include <utility>

namespace {

// Sections nest like folders: "Bars\\Bar1002" and "Bars/Bar1002" name the same section.
QString SectionPath(const QString& section) {
    QString path = section;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString KeyPath(const QString& section, const QString& key) {
    return SectionPath(section) + QLatin1Char('/') + key;
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QString::fromLatin1(CSettingsStore::kCompany),
                                       QString::fromLatin1(CSettingsStore::kApplication));
}

// Whether the bytes read as a settings file: every line empty, a comment, a
// "[section]" or a "key=value", a line ending in "\\" carrying on to the next.
// QSettings stops reporting FormatError once Qt's image plugins are loaded, so
// the program judges the file itself.
bool ParsesAsSettings(const QByteArray& bytes) {
    if (bytes.contains('\0')) {
        return false;
    }
    bool continued = false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const bool wasContinued = std::exchange(continued, line.endsWith('\\'));
        if (wasContinued || line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.contains('=')) {
            continue;
        }
        if (!line.startsWith('[') || !line.endsWith(']')) {
            return false;
        }
    }
    return true;
}

bool FileParsesAsSettings(const QString& path) {
    QFile file(path);
    return !file.open(QIODevice::ReadOnly) || ParsesAsSettings(file.readAll());
}

} // namespace

CSettingsStore::CSettingsStore() : m_settings(OpenSettings()) {
    if (m_settings->status() == QSettings::FormatError || !FileParsesAsSettings(m_settings->fileName())) {
        ReplaceUnparsedFile();
    }
}

CSettingsStore::~CSettingsStore() = default;

// Qt would merge what it could read into a file of its own at the next sync;
// the bytes that did not parse are kept for a look, never written back.
void CSettingsStore::ReplaceUnparsedFile() {
    const QString path = m_settings->fileName();
    const QString kept = path + QStringLiteral(".bad");
    m_settings.reset();
    QFile::remove(kept);
    QFile original(path);
    const bool keptCopy = original.rename(kept) || original.copy(kept);
    const QString keepReason = original.errorString();
    // A sync of the fresh store writes nothing while it holds no keys; an empty file marks the repair on disk.
    WriteFileChecked(path, QByteArray(), nullptr);
    m_settings = OpenSettings();
    m_settings->clear();
    m_repairNotice =
        keptCopy ? QCoreApplication::translate("SettingsStore", "设置文件 %1 已损坏，已另存为 %2，改用默认设置")
                       .arg(path, kept)
                 : QCoreApplication::translate("SettingsStore", "设置文件 %1 已损坏，改用默认设置（无法另存：%2）")
                       .arg(path, keepReason);
}

QString CSettingsStore::GetString(const QString& section, const QString& key, const QString& fallback) const {
    const QVariant value = m_settings->value(KeyPath(section, key));
    if (!value.isValid() || value.typeId() == QMetaType::QStringList || !value.canConvert<QString>()) {
        return fallback;
    }
    return value.toString();
}

int CSettingsStore::GetInt(const QString& section, const QString& key, int fallback) const {
    const QVariant value = m_settings->value(KeyPath(section, key));
    if (!value.isValid()) {
        return fallback;
    }
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return int(number);
}

void CSettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
    if (key.isEmpty()) {
        DeleteSection(section);
        return;
    }
    m_settings->setValue(KeyPath(section, key), value);
}

void CSettingsStore::WriteInt(const QString& section, const QString& key, int value) {
    m_settings->setValue(KeyPath(section, key), value);
}

QStringList CSettingsStore::Keys(const QString& section) const {
    m_settings->beginGroup(SectionPath(section));
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

void CSettingsStore::DeleteSection(const QString& section) {
    m_settings->remove(SectionPath(section));
}

bool CSettingsStore::Flush(QString* reason) {
    const QString path = m_settings->fileName();
    QFile file(path);
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    m_settings->sync();
    // A sync whose last buffered write fails on a full disk reports no error and
    // leaves an empty file behind; an empty file for a store that holds keys is
    // that failure.
    const bool emptied = QFileInfo(path).size() == 0 && !m_settings->allKeys().isEmpty();
    // A file that another program left unparseable since the load has been
    // written over by the sync, which is no failure of the write.
    if (m_settings->status() != QSettings::AccessError && !emptied) {
        return true;
    }
    // Writing the old content back restores a file the failed sync emptied, and
    // a disk that is still full says why in the system's words.
    QString restoreReason;
    const bool restored = emptied && WriteFileChecked(path, before, &restoreReason);
    if (reason != nullptr) {
        *reason =
            restored || restoreReason.isEmpty()
                ? QCoreApplication::translate("SettingsStore", "无法写入设置文件 %1").arg(path)
                : QCoreApplication::translate("SettingsStore", "无法写入设置文件 %1：%2").arg(path, restoreReason);
    }
    return false;
}

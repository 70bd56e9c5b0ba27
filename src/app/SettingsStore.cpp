#include "app/SettingsStore.h"

#include "app/CheckedSave.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace {

// Sections nest like folders: "Bars\\Bar1002" and "Bars/Bar1002" name the same section.
QString SectionPath(const QString& section) {
    QString path = section;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString KeyPath(const QString& section, const QString& key) {
    return SectionPath(section) + QLatin1Char('/') + key;
}

} // namespace

CSettingsStore::CSettingsStore()
    : m_settings(std::make_unique<QSettings>(QString::fromLatin1(kCompany), QString::fromLatin1(kApplication))) {}

CSettingsStore::~CSettingsStore() = default;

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
    if (m_settings->status() == QSettings::NoError && !emptied) {
        return true;
    }
    // Writing the old content back restores a file the failed sync emptied, and
    // a disk that is still full says why in the system's words.
    QString restoreReason;
    const bool restored = WriteFileChecked(path, before, &restoreReason);
    if (reason != nullptr) {
        *reason =
            restored ? QCoreApplication::translate("SettingsStore", "无法写入设置文件 %1").arg(path)
                     : QCoreApplication::translate("SettingsStore", "无法写入设置文件 %1：%2").arg(path, restoreReason);
    }
    return false;
}

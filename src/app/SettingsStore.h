#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

// The per-user settings store below the company key "ZKW" and the application
// key "VKT-LCD": section, then key, then a text or a 32-bit integer. A value that
// is missing or cannot be read as the asked type gives the caller's default, so a
// hand-edited or corrupt file never stops the program. A file that does not parse
// at all (what a crash or a power loss leaves) is kept beside it as
// "VKT-LCD.conf.bad" and replaced by an empty one: the store starts from the
// defaults and says so once, in RepairNotice().
class CSettingsStore {
public:
    static constexpr const char* kCompany = "ZKW";
    static constexpr const char* kApplication = "VKT-LCD";

    CSettingsStore();
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    QString GetString(const QString& section, const QString& key, const QString& fallback = {}) const;
    int GetInt(const QString& section, const QString& key, int fallback) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInt(const QString& section, const QString& key, int value);
    // The keys of a section (not those of the sections below it), in the store's order.
    QStringList Keys(const QString& section) const;
    // Removes the section with every key in it.
    void DeleteSection(const QString& section);
    // Writes pending changes to disk; false, with what went wrong in reason, when
    // the file could not be written. A failed write leaves the old file in place.
    bool Flush(QString* reason = nullptr);

    QSettings& Settings() { return *m_settings; }

    // What the load did about a file that did not parse, for the user; empty when it parsed.
    QString RepairNotice() const { return m_repairNotice; }

private:
    void ReplaceUnparsedFile();

    std::unique_ptr<QSettings> m_settings;
    QString m_repairNotice;
};

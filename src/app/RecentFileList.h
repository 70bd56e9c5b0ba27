#pragma once

#include <QString>

#include <array>
#include <functional>

class CSettingsStore;

// A list of recently used files, newest first, kept in one settings section
// under numbered keys (key number i + 1 holds entry i). An empty text is a free entry.
class CRecentFileList {
public:
    static constexpr int kCapacity = 10;
    // Paths of this length or longer are refused.
    static constexpr int kMaxPathLength = 260;
    static constexpr int kDisplayLength = 30;

    // keyPattern holds "%1" where the key number goes, e.g. "File%1".
    CRecentFileList(const QString& section, const QString& keyPattern);
    virtual ~CRecentFileList() = default;

    // Puts the absolute form of the path in front; an entry equal to it (letter case
    // ignored) moves there, otherwise the oldest entry drops out when the list is full.
    // False, with the list unchanged, for an empty or too long path.
    bool Add(const QString& path);
    // Takes an entry out; the entries after it move up. Indexes outside the list do nothing.
    void Remove(int index);
    void ReadList(const CSettingsStore& store);
    // Rewrites the section from scratch, so no stale key survives.
    void WriteList(CSettingsStore& store) const;

    int Size() const { return kCapacity; }
    int UsedCount() const;
    // The stored path of an entry; empty for a free entry or an index outside the list.
    QString FullPath(int index) const;
    // The file name, after as much of its folder as fits in kDisplayLength characters
    // when the file is not in currentFolder; empty for a free entry.
    QString DisplayName(int index, const QString& currentFolder) const;

    // Called after every change made by Add or Remove.
    void SetChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

private:
    QString KeyName(int index) const;
    void NotifyChanged() const;

    QString m_section;
    QString m_keyPattern;
    std::array<QString, kCapacity> m_entries;
    std::function<void()> m_changed;
};

// The recent file list of the File menu.
class CRecentFileListMenu : public CRecentFileList {
public:
    CRecentFileListMenu() : CRecentFileList(QStringLiteral("Recent File List"), QStringLiteral("File%1")) {}
};

// The recent batch files shown on the home page; the callback rebuilds its table.
class CMyRecentBatchFiles : public CRecentFileList {
public:
    CMyRecentBatchFiles() : CRecentFileList(QStringLiteral("Recent Batch Files"), QStringLiteral("file%1")) {}
};

// Shortens a path to at most maxLength characters by leaving out folders in its
// middle; the file name itself is always kept whole.
QString AbbreviatePath(const QString& path, int maxLength);

// The menu text of recent-file entry index (0 … 9): "&1 " … "&9 ", "1&0 ", then
// the display name with every "&" doubled.
QString RecentFileMenuText(int index, const QString& displayName);

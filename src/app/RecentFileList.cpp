/*
 * Keeps a fixed array of ten path texts, newest at index zero, in which an empty text is a free
 * slot. Add and Remove shift entries within the array and then call the change callback, while
 * ReadList and WriteList move the whole array to and from one settings section. The display
 * helpers turn an entry into a short menu label: the bare file name when it lies in the current
 * folder, otherwise a path shortened in the middle, with a numbered shortcut in front.
 */
#include "app/RecentFileList.h"

#include "app/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

CRecentFileList::CRecentFileList(const QString& section, const QString& keyPattern)
    : m_section(section), m_keyPattern(keyPattern) {}

QString CRecentFileList::KeyName(int index) const {
    // Keys count from one, so index 0 with "File%1" gives "File1".
    return m_keyPattern.arg(index + 1);
}

void CRecentFileList::NotifyChanged() const {
    if (m_changed) {
        m_changed();
    }
}

bool CRecentFileList::Add(const QString& path) {
    if (path.isEmpty() || path.size() >= kMaxPathLength) {
        return false;
    }
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // By default the shift starts at the last slot, which overwrites the oldest entry. The search
    // stops one slot short because a match in the last slot would give the same place.
    int place = kCapacity - 1;
    for (int i = 0; i < kCapacity - 1; ++i) {
        if (m_entries[size_t(i)].compare(absolute, Qt::CaseInsensitive) == 0) {
            place = i;
            break;
        }
    }
    // Shifting down from place to 1 also closes the gap a moved duplicate leaves: with the path at
    // index 3, entries 0–2 move to 1–3 and slot 0 takes the path.
    for (int i = place; i > 0; --i) {
        m_entries[size_t(i)] = m_entries[size_t(i - 1)];
    }
    m_entries[0] = absolute;
    NotifyChanged();
    return true;
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= kCapacity) {
        return;
    }
    for (int i = index; i < kCapacity - 1; ++i) {
        m_entries[size_t(i)] = m_entries[size_t(i + 1)];
    }
    // After the shift the last slot is freed so the entry is not left there twice.
    m_entries[kCapacity - 1].clear();
    NotifyChanged();
}

void CRecentFileList::ReadList(const CSettingsStore& store) {
    for (int i = 0; i < kCapacity; ++i) {
        // Missing keys read as empty and so become free slots; reading does not call the change
        // callback.
        m_entries[size_t(i)] = store.GetString(m_section, KeyName(i));
    }
}

void CRecentFileList::WriteList(CSettingsStore& store) const {
    store.DeleteSection(m_section);
    for (int i = 0; i < kCapacity; ++i) {
        if (!m_entries[size_t(i)].isEmpty()) {
            store.WriteString(m_section, KeyName(i), m_entries[size_t(i)]);
        }
    }
}

int CRecentFileList::UsedCount() const {
    int count = 0;
    for (const QString& entry : m_entries) {
        count += entry.isEmpty() ? 0 : 1;
    }
    return count;
}

QString CRecentFileList::FullPath(int index) const {
    return index >= 0 && index < kCapacity ? m_entries[size_t(index)] : QString();
}

QString CRecentFileList::DisplayName(int index, const QString& currentFolder) const {
    const QString path = FullPath(index);
    if (path.isEmpty()) {
        return QString();
    }
    const QFileInfo info(QDir::fromNativeSeparators(path));
    // Both sides are made absolute and cleaned, so a trailing separator or "." in either path does
    // not stop a match.
    if (QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir(currentFolder).absolutePath())) {
        return info.fileName();
    }
    return AbbreviatePath(path, kDisplayLength);
}

QString AbbreviatePath(const QString& path, int maxLength) {
    if (path.size() <= maxLength) {
        return path;
    }
    const QChar separator = QDir::separator();
    const QString native = QDir::toNativeSeparators(path);
    QStringList parts = native.split(separator);
    const QString title = parts.takeLast();
    const QString ellipsis = QStringLiteral("...");
    // Keep the first component (the root or drive) and as many trailing folders as fit.
    QString head = parts.isEmpty() ? QString() : parts.takeFirst() + separator;
    // A path that starts with the separator splits with an empty first part, leaving a head of
    // just "/"; the first folder is then kept as well, giving "/home/".
    if (head == separator && !parts.isEmpty()) {
        head += parts.takeFirst() + separator;
    }
    // Tries the most trailing folders first and drops one per round. With '/' as separator and
    // maxLength 20, "/home/user/pics/2020/a.bmp" first gives "/home/.../pics/2020/a.bmp" (25
    // characters), then "/home/.../2020/a.bmp" (20), which is returned.
    for (int keep = int(parts.size()) - 1; keep >= 0; --keep) {
        QStringList tail = parts.mid(parts.size() - keep);
        tail.append(title);
        const QString candidate = head + ellipsis + separator + tail.join(separator);
        if (candidate.size() <= maxLength) {
            return candidate;
        }
    }
    // When even head, "..." and the title are too long, the head goes, and past that only the
    // title is left, however long it is.
    const QString shortest = ellipsis + separator + title;
    return shortest.size() <= maxLength ? shortest : title;
}

QString RecentFileMenuText(int index, const QString& displayName) {
    QString escaped = displayName;
    // A single "&" marks a shortcut letter in a menu, so it is doubled to show as itself.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Entries 1–9 get their digit as the shortcut, and the tenth underlines the 0 of "10".
    const QString prefix = index == 9 ? QStringLiteral("1&0 ") : QStringLiteral("&%1 ").arg(index + 1);
    return prefix + escaped;
}

#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

class CDevLink;

// What this program knows of one picture slot of a terminal.
struct SlotEntry {
    enum class State { Unknown, Picture, Empty };
    State state = State::Unknown;
    QString name;     // the file name of the picture stored there (Picture only)
    QDateTime stored; // when this program stored it or cleared the slot
};

// The name of a slot in texts ("3 区").
QString SlotName(int slot);
// A slot's name with what this program knows of it: the picture's name, "空" or "未知".
QString SlotDescription(int slot, const SlotEntry& entry);

// Remembers, per terminal, what this program stored in the terminal's picture
// slots: a thumbnail, the file name and the time of each picture sent into a slot,
// and which slots it cleared. A terminal is known by its port's stable name, its
// resolution and its slot count; each has a folder of its own in the cache folder
// (an index file and one PNG thumbnail per slot). A save of the screen into a slot
// makes that slot unknown again. GUI thread (or the one thread of the tool).
// A cache that cannot be written costs only the thumbnails: the operation that
// stored the picture succeeded, and LastError says why the cache did not follow.
class CSlotCatalogue {
public:
    static constexpr int kThumbnailSide = 96;

    // folder: where the terminals' folders go; the link tells which terminal is connected.
    CSlotCatalogue(const CDevLink& link, QString folder);

    // The program's cache folder for the slots (shared by the window and the command-line tool).
    static QString DefaultFolder();
    // The identity of a terminal: its port's stable name (a /dev/serial/by-id link
    // to the device when there is one, else the device path), resolution and slot count.
    static QString TerminalKey(const QString& devicePath, QSize resolution, int slotCount);

    // The connected terminal's slot count (0 when none is connected).
    int SlotCount() const;
    SlotEntry Entry(int slot);
    // The stored picture's thumbnail (at most kThumbnailSide on its long side), or a null image.
    QImage Thumbnail(int slot);

    // A picture fitted for the terminal was sent and stored in slot; path is its file.
    void PictureStored(int slot, const QImage& picture, const QString& path);
    // Something this program does not know was stored into slot (the screen, or an upload that failed).
    void SlotOverwritten(int slot);
    // Slots first … first + count - 1 now hold a cleared screen.
    void SlotsCleared(int first, int count);

    // Why the cache could not be read or written last; empty when it could.
    const QString& LastError() const { return m_lastError; }

private:
    // Loads the connected terminal's entries when the terminal changed; false when none is connected.
    bool Follow();
    QString TerminalFolder() const;
    QString ThumbnailPath(int slot) const;
    void Load();
    void Save();
    bool InRange(int slot) const;

    const CDevLink& m_link;
    QString m_folder;
    QString m_terminal; // the connected terminal as the link names it
    QString m_key;
    QHash<int, SlotEntry> m_entries;
    QHash<int, QImage> m_thumbnails;
    QString m_lastError;
};

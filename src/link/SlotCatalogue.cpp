/*
 * Keeps a per-terminal record of what this program put into a terminal's picture slots, both in
 * memory and in a cache folder. Every public query or update first calls Follow, which reloads the
 * index whenever the connected terminal changes. A terminal's folder is named from the SHA-1 of
 * its key. Updates change m_entries and m_thumbnails, then Save rewrites the whole index, and
 * thumbnails are read lazily. m_lastError keeps the last failure until a Save succeeds.
 */
#include "link/SlotCatalogue.h"

#include "app/CheckedSave.h"
#include "app/SettingsStore.h"
#include "link/DevLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

const QString kSlotIndexFile = QStringLiteral("slots.json");

// The /dev/serial/by-id name of a device survives replugging and renumbering; the device path does not.
QString StablePortName(const QString& devicePath) {
    // canonicalFilePath resolves links and is empty when the device does not exist; the given path
    // is then kept.
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty()) {
        return devicePath;
    }
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // Each by-id entry is a link; the first whose resolved target is the same device wins, and a
    // missing by-id folder lists nothing.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.canonicalFilePath() == device) {
            return link.absoluteFilePath();
        }
    }
    return devicePath;
}

QString SlotStateName(SlotEntry::State state) {
    // m_entries only ever holds Picture or Empty entries, so the "empty" branch sees only Empty.
    return state == SlotEntry::State::Picture ? QStringLiteral("picture") : QStringLiteral("empty");
}

QString SlotCacheFailure(const QString& path, const QString& reason) {
    return QCoreApplication::translate("SlotCatalogue", "图象区缓存 %1 无法写入：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString SlotName(int slot) {
    return QCoreApplication::translate("SlotCatalogue", "%1 区").arg(slot);
}

QString SlotDescription(int slot, const SlotEntry& entry) {
    switch (entry.state) {
    case SlotEntry::State::Picture:
        return QCoreApplication::translate("SlotCatalogue", "%1：%2").arg(SlotName(slot), entry.name);
    case SlotEntry::State::Empty:
        return QCoreApplication::translate("SlotCatalogue", "%1：空").arg(SlotName(slot));
    case SlotEntry::State::Unknown:
        break;
    }
    return QCoreApplication::translate("SlotCatalogue", "%1：未知").arg(SlotName(slot));
}

CSlotCatalogue::CSlotCatalogue(const CDevLink& link, QString folder) : m_link(link), m_folder(std::move(folder)) {}

QString CSlotCatalogue::DefaultFolder() {
    // The window's CacheLocation, named without the application name the tool does not set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') +
           QLatin1String(CSettingsStore::kCompany) + QLatin1Char('/') + QLatin1String(CSettingsStore::kApplication) +
           QStringLiteral("/slots");
}

QString CSlotCatalogue::TerminalKey(const QString& devicePath, QSize resolution, int slotCount) {
    return QStringLiteral("%1 %2x%3 %4")
        .arg(StablePortName(devicePath))
        .arg(resolution.width())
        .arg(resolution.height())
        .arg(slotCount);
}

int CSlotCatalogue::SlotCount() const {
    // A negative maxPictures from the link counts as no slots.
    return m_link.IsConnected() ? qMax(0, m_link.Info().maxPictures) : 0;
}

bool CSlotCatalogue::InRange(int slot) const {
    return slot >= 0 && slot < SlotCount();
}

bool CSlotCatalogue::Follow() {
    if (!m_link.IsConnected()) {
        return false;
    }
    const CDevInfo& info = m_link.Info();
    // Finding the port's stable name reads a folder: done once per connected terminal, not per question.
    const QString terminal = QStringLiteral("%1 %2x%3 %4")
                                 .arg(m_link.Port().DevicePath())
                                 .arg(info.width)
                                 .arg(info.height)
                                 .arg(info.maxPictures);
    if (terminal != m_terminal) {
        m_terminal = terminal;
        m_key = TerminalKey(m_link.Port().DevicePath(), QSize(info.width, info.height), info.maxPictures);
        // Load clears both maps first, so nothing of the previous terminal survives even when the
        // new index cannot be read.
        Load();
    }
    return true;
}

QString CSlotCatalogue::TerminalFolder() const {
    // The folder name is the first 16 hex digits (64 bits) of the SHA-1; Load's terminal check
    // catches two keys that share them.
    const QByteArray hash = QCryptographicHash::hash(m_key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash);
}

QString CSlotCatalogue::ThumbnailPath(int slot) const {
    return TerminalFolder() + QStringLiteral("/%1.png").arg(slot);
}

void CSlotCatalogue::Load() {
    m_entries.clear();
    m_thumbnails.clear();
    QFile file(TerminalFolder() + QLatin1Char('/') + kSlotIndexFile);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QCoreApplication::translate("SlotCatalogue", "图象区缓存 %1 无法读取：%2")
                          .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return;
    }
    // Text that is not a JSON object gives an empty object, whose missing "terminal" fails the
    // check below.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Another terminal whose key hashed alike, or a damaged file: nothing of it is trusted.
    if (root.value(QStringLiteral("terminal")).toString() != m_key) {
        return;
    }
    const QJsonObject slotObjects = root.value(QStringLiteral("slots")).toObject();
    for (auto it = slotObjects.begin(); it != slotObjects.end(); ++it) {
        bool isNumber = false;
        const int slot = it.key().toInt(&isNumber);
        const QJsonObject value = it.value().toObject();
        const QString state = value.value(QStringLiteral("state")).toString();
        // InRange uses the connected terminal's slot count, so slots past it, keys that are not
        // numbers and any other state are dropped.
        if (!isNumber || !InRange(slot) || (state != QLatin1String("picture") && state != QLatin1String("empty"))) {
            continue;
        }
        SlotEntry entry;
        entry.state = state == QLatin1String("picture") ? SlotEntry::State::Picture : SlotEntry::State::Empty;
        entry.name = value.value(QStringLiteral("name")).toString();
        entry.stored = QDateTime::fromString(value.value(QStringLiteral("time")).toString(), Qt::ISODate);
        m_entries.insert(slot, entry);
    }
}

void CSlotCatalogue::Save() {
    QJsonObject slotObjects;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // The time is always written and the name only for pictures, matching what Load reads
        // back.
        QJsonObject value{{QStringLiteral("state"), SlotStateName(it->state)},
                          {QStringLiteral("time"), it->stored.toString(Qt::ISODate)}};
        if (it->state == SlotEntry::State::Picture) {
            value.insert(QStringLiteral("name"), it->name);
        }
        slotObjects.insert(QString::number(it.key()), value);
    }
    const QJsonObject root{{QStringLiteral("terminal"), m_key}, {QStringLiteral("slots"), slotObjects}};
    const QString folder = TerminalFolder();
    if (!QDir().mkpath(folder)) {
        m_lastError = SlotCacheFailure(folder, QCoreApplication::translate("SlotCatalogue", "无法创建文件夹"));
        return;
    }
    QString reason;
    const QString path = folder + QLatin1Char('/') + kSlotIndexFile;
    if (!WriteFileChecked(path, QJsonDocument(root).toJson(), &reason)) {
        m_lastError = SlotCacheFailure(path, reason);
        return;
    }
    // The error is cleared only after the whole index was written, so a failed Load's message also
    // lasts until then.
    m_lastError.clear();
}

SlotEntry CSlotCatalogue::Entry(int slot) {
    if (!Follow()) {
        return {};
    }
    // A slot with no entry comes back as a default SlotEntry, whose state is Unknown.
    return m_entries.value(slot);
}

QImage CSlotCatalogue::Thumbnail(int slot) {
    if (!Follow() || m_entries.value(slot).state != SlotEntry::State::Picture) {
        return {};
    }
    auto found = m_thumbnails.find(slot);
    if (found == m_thumbnails.end()) {
        // Read on first request; a missing or unreadable file gives a null image that stays cached
        // until the terminal changes or the slot is updated.
        found = m_thumbnails.insert(slot, QImage(ThumbnailPath(slot)));
    }
    return *found;
}

void CSlotCatalogue::PictureStored(int slot, const QImage& picture, const QString& path) {
    if (!Follow() || !InRange(slot)) {
        return;
    }
    // Fitted into a 96-pixel square keeping the aspect ratio: a 320x240 picture gives 96x72.
    const QImage thumbnail =
        picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_entries.insert(slot, {SlotEntry::State::Picture, QFileInfo(path).fileName(), QDateTime::currentDateTime()});
    m_thumbnails.insert(slot, thumbnail);
    Save();
    QString reason;
    // The file is written only when Save just succeeded and left m_lastError empty; after a failed
    // index write the thumbnail lives only in memory.
    if (m_lastError.isEmpty() && !WriteImageChecked(ThumbnailPath(slot), thumbnail, "PNG", &reason)) {
        m_lastError = SlotCacheFailure(ThumbnailPath(slot), reason);
    }
}

void CSlotCatalogue::SlotOverwritten(int slot) {
    if (!Follow() || !m_entries.contains(slot)) {
        return;
    }
    m_entries.remove(slot);
    m_thumbnails.remove(slot);
    QFile::remove(ThumbnailPath(slot));
    Save();
}

void CSlotCatalogue::SlotsCleared(int first, int count) {
    if (!Follow() || count <= 0) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The range is clipped to slots that exist: with 8 slots, first = -2 and count = 5 cover 0, 1
    // and 2, while first = 6 and count = 4 cover 6 and 7.
    for (int slot = qMax(first, 0); slot < first + count && InRange(slot); ++slot) {
        if (m_entries.value(slot).state == SlotEntry::State::Picture) {
            QFile::remove(ThumbnailPath(slot));
        }
        m_thumbnails.remove(slot);
        // Cleared slots become Empty entries rather than being removed, since the program knows
        // they hold a blank screen; all share one timestamp.
        m_entries.insert(slot, {SlotEntry::State::Empty, QString(), now});
    }
    Save();
}

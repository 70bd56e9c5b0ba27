/*
 * Caches fitted pictures by file identity and fit so that concurrent callers decode each
 * combination only once. The first caller marks the entry taken, decodes outside the lock, stores
 * the result and wakes the waiters on m_decoded.
 */
#include "pictures/SharedPictures.h"

#include "app/ResultReporter.h"
#include "pictures/PictureTransfer.h"

#include <QFileInfo>

namespace {

// Keeps the failure report of the decode, for every terminal that asks for the same picture.
class CFailureKeeper : public IResultReporter {
public:
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Failure) {
            failure = text;
        }
    }
    QString failure;
};

} // namespace

std::optional<CFittedPicture> CSharedPictures::Open(const QString& path, const PictureFit& fit,
                                                    IResultReporter& reporter) {
    const QFileInfo file(path);
    // The key includes the file's size and modification time, so a changed file gets a new entry
    // and a new decode.
    const Key key{file.absoluteFilePath(),
                  file.size(),
                  file.lastModified().toMSecsSinceEpoch(),
                  fit.width,
                  fit.height,
                  int(fit.format),
                  fit.background,
                  fit.keepAspect,
                  int(fit.dither),
                  fit.applyOrientation};
    std::unique_lock lock(m_mutex);
    // operator[] inserts an empty pointer on the first lookup, and the next line fills it in.
    std::shared_ptr<Entry>& slot = m_entries[key];
    const std::shared_ptr<Entry> entry = slot != nullptr ? slot : (slot = std::make_shared<Entry>());
    if (entry->taken) {
        // Another terminal decodes it or has decoded it.
        m_decoded.wait(lock, [&entry] { return entry->ready; });
    } else {
        entry->taken = true;
        ++m_decodes;
        // Decoding runs unlocked so that callers for other pictures are not held up.
        lock.unlock();
        CFailureKeeper keeper;
        std::optional<CFittedPicture> picture = OpenFittedPicture(path, fit, keeper);
        lock.lock();
        entry->picture = std::move(picture);
        entry->failure = keeper.failure;
        entry->ready = true;
        m_decoded.notify_all();
    }
    // Each caller gets the stored failure through its own reporter; a failure without text is not
    // reported.
    if (!entry->picture && !entry->failure.isEmpty()) {
        reporter.ShowResultText(ResultKind::Failure, entry->failure);
    }
    return entry->picture;
}

int CSharedPictures::DecodeCount() const {
    std::lock_guard lock(m_mutex);
    return m_decodes;
}

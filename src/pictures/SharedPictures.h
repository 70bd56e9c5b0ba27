#pragma once

#include "pictures/FittedPicture.h"

#include <QString>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

class IResultReporter;

// The pictures of one run on several terminals: a picture file fitted to one
// resolution and pixel format is decoded and converted once, by the first terminal
// that needs it, and the others take the same image (shared, not copied) instead
// of decoding the file again. Safe to call from every terminal's thread at once.
class CSharedPictures {
public:
    // The fitted picture of path for fit, as OpenFittedPicture makes it; a caller
    // that arrives while another decodes the same picture waits for that decode.
    // On failure every caller gets the reason through its own reporter.
    std::optional<CFittedPicture> Open(const QString& path, const PictureFit& fit, IResultReporter& reporter);

    // How many times a picture file was decoded (for the benchmark and the tests).
    int DecodeCount() const;

private:
    // The file (its path, size and change time) and every field of the fit.
    using Key = std::tuple<QString, qint64, qint64, int, int, int, quint32, bool, int, bool>;
    struct Entry {
        bool taken = false; // a terminal decodes it
        bool ready = false;
        std::optional<CFittedPicture> picture;
        QString failure; // the report of a failed decode
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_decoded;
    std::map<Key, std::shared_ptr<Entry>> m_entries;
    int m_decodes = 0;
};

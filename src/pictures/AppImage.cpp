/*
 * Answers which files are pictures and builds the picture open dialog's filter, both from the MIME
 * types Qt's image reader reports it can decode. Decoders turns each such type into its
 * description and glob patterns. IsPictureFile strips those patterns once into a lower-case
 * extension list. GetPictureFilter joins them into one text that it keeps. Both caches last for
 * the instance's life, so the decoder list is read only until they are filled. Startup only sets
 * the reader's allocation limit.
 */
#include "pictures/AppImage.h"

#include <QByteArrayList>
#include <QImageReader>
#include <QMimeDatabase>

// Qt's decoders need no start; asking for their list here would load every
// decoder plugin, which costs a command-line run more than its whole picture work.
bool CAppImage::Startup() {
    // The limit is process-wide in QImageReader and is also the budget CDecodeReservation divides
    // among decoding threads.
    QImageReader::setAllocationLimit(kAllocationLimitMiB);
    return true;
}

QList<CAppImage::Decoder> CAppImage::Decoders() {
    QList<Decoder> decoders;
    const QMimeDatabase database;
    for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
        const QMimeType type = database.mimeTypeForName(QString::fromLatin1(name));
        // A decoder without file name patterns cannot be offered or recognised by name.
        if (type.isValid() && !type.globPatterns().isEmpty()) {
            decoders.append({type.comment(), type.globPatterns()});
        }
    }
    return decoders;
}

bool CAppImage::IsPictureFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    // An empty decoder list leaves this empty, so the list is tried again on the next call.
    if (m_extensions.isEmpty()) {
        for (const Decoder& decoder : Decoders()) {
            for (QString pattern : decoder.patterns) {
                // "*.jpg" becomes ".jpg", the same dot-included form PathExtension returns, so the
                // two compare directly.
                while (pattern.startsWith(QLatin1Char('*'))) {
                    pattern.remove(0, 1);
                }
                m_extensions.append(pattern.toLower());
            }
        }
    }
    const QString extension = PathExtension(path).toLower();
    // An empty extension is refused even if a pattern of stars alone left an empty entry in the
    // list.
    return !extension.isEmpty() && m_extensions.contains(extension);
}

QString CAppImage::GetPictureFilter(const QString& title) {
    if (!m_filter.isEmpty()) {
        return m_filter;
    }
    const QList<Decoder> decoders = Decoders();
    // With no decoders the empty filter is not kept, so a later call tries again.
    if (decoders.isEmpty()) {
        return m_filter;
    }
    QStringList all;
    QString entries;
    for (const Decoder& decoder : decoders) {
        const QString patterns = decoder.patterns.join(QLatin1Char(';'));
        all.append(patterns);
        // A decoder "JPEG image" with "*.jpg" and "*.jpeg" adds "JPEG image
        // (*.jpg;*.jpeg)|*.jpg;*.jpeg|".
        entries +=
            decoder.description + QStringLiteral(" (") + patterns + QStringLiteral(")|") + patterns + QLatin1Char('|');
    }
    m_filter =
        title + QLatin1Char('|') + all.join(QLatin1Char(';')) + QLatin1Char('|') + entries + QStringLiteral("||");
    return m_filter;
}

QString PathExtension(const QString& path) {
    // With no '/' lastIndexOf gives -1, so the name starts at 0. For "a.b/c", nameStart is 4 and
    // dot is 1, so the dot lies in a directory and the result is empty. "dir/x.PNG" gives ".PNG".
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.mid(dot) : QString();
}

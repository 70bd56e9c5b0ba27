#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The imaging service: which files are pictures and the filter of the picture
// open dialog, both from the installed picture decoders. One instance lives as
// long as the application; all calls run on the GUI thread.
class CAppImage {
public:
    // The most one decoded picture may occupy; a file that declares more fails to
    // load with that reason. The bytes follow the decoded pixel format, so a 16-bit
    // PNG (8 bytes a pixel) of 9000 x 8000 fits, and so does 16384 x 16384 at 32 bits.
    static constexpr int kAllocationLimitMiB = 1024;

    // Sets the allocation limit for decoded pictures; true when pictures can be decoded.
    bool Startup();

    // True when the file's extension (from its last ".", any letter case) belongs to a decoder.
    bool IsPictureFile(const QString& path);

    // The open dialog's filter: title|all patterns|description (patterns)|patterns|…||, built
    // once; later calls return the same text whatever title they pass. Empty while no decoder
    // list can be had.
    QString GetPictureFilter(const QString& title);

private:
    struct Decoder {
        QString description;
        QStringList patterns; // "*.jpg", "*.jpeg", …
    };
    static QList<Decoder> Decoders();

    QString m_filter;
    QStringList m_extensions;
};

// The extension of the last path component: from its last "." to the end, dot
// included; empty when that component has no ".".
QString PathExtension(const QString& path);

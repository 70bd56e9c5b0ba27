#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A batch file for a terminal of this resolution holding these command elements,
// written as the program writes them.
inline QString BatchFileText(const QStringList& elements, int width = 320, int height = 240) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Document Ver=\"1.1\" Model=\"VKT-A\" Res=\"%1\"><Commands>%2</Commands></Document>")
        .arg(height * 65536 + width)
        .arg(elements.join(QString()));
}

inline QString WriteBatchFile(const QString& path, const QStringList& elements, int width = 320, int height = 240) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BatchFileText(elements, width, height).toUtf8()) < 0) {
        return QString();
    }
    return path;
}

// The elements of the batch both the window and the command-line tool run end to end:
// clear, a picture stored in slot 3, "Hi" at 100, 100 in 8 x 16, red on blue.
inline QStringList EndToEndBatch(const QString& picturePath) {
    return {QStringLiteral("<ClearScreen/>"),
            QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>")
                .arg(picturePath.toHtmlEscaped()),
            QStringLiteral("<SavePicture ID=\"3\"/>"),
            QStringLiteral("<ShowText Font=\"%1\" Position=\"%2\" Text=\"Hi\"/>")
                .arg(16 * 65536 + 8)
                .arg(100 * 65536 + 100),
            QStringLiteral("<Sound Path=\"/nonexistent/ding.wav\"/>"),
            QStringLiteral("<SetColor Fore=\"255\" Back=\"16711680\"/>")};
}

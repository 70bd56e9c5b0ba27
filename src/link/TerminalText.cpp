#include "link/TerminalText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr int kMaxTextUnits = 1023;
constexpr int kMaxTextBytes = 4096;
constexpr int kMaxDecodedChars = 2049;

const char* const kTerminalEncoding = "GBK";

} // namespace

QString ToHalfWidth(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            c = QChar(char16_t(u - 0xFEE0));
        } else if (u == 0x3000) {
            c = QLatin1Char(' ');
        }
    }
    return result;
}

QByteArray EncodeTerminalText(const QString& text) {
    QStringEncoder encoder(kTerminalEncoding);
    QByteArray bytes = encoder.encode(ToHalfWidth(text.left(kMaxTextUnits)));
    bytes.truncate(kMaxTextBytes - 1);
    bytes.append('\0');
    return bytes;
}

QString DecodeTerminalText(const char* bytes, int count) {
    // Opening the converter costs far more than decoding a few bytes (a font
    // library decodes thousands of codes), so each thread keeps one, reset per text.
    thread_local QStringDecoder decoder(kTerminalEncoding);
    decoder.resetState();
    QString text = decoder.decode(QByteArrayView(bytes, count));
    text.truncate(kMaxDecodedChars);
    return text;
}

/*
 * Checks, character by character, whether a font library file can show given texts. Each non-blank
 * character is encoded as the terminal encodes it. GlyphOf maps those bytes to a glyph index in
 * the library's character set. GlyphsIn and HasInk then read that glyph from the file's layout, in
 * which rows are padded to whole bytes and glyphs follow one another. FindUnshownCharacters
 * gathers the findings, which DescribeUnshown turns into messages, and ReadTextFileLines supplies
 * the texts from a file, one per line.
 */
#include "fonts/FontTextCheck.h"

#include "link/TerminalText.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Text files past this size are no texts for a terminal's screen.
constexpr qint64 kLargestTextFile = 16 * 1024 * 1024;

// The glyph a character's terminal bytes stand for in a library of this character
// set; -1 when another library draws it; nothing when no library has it.
std::optional<int> GlyphOf(const QByteArray& bytes, GlyphCharset charset) {
    // One byte below 0x80 is ASCII, and its glyph in an ASCII library is the byte itself: 'H'
    // gives glyph 0x48 = 72. A GB2312 library leaves it to the ASCII one.
    if (bytes.size() == 1 && quint8(bytes[0]) < 0x80) {
        return charset == GlyphCharset::Ascii ? quint8(bytes[0]) : -1;
    }
    // Only two bytes can make a GB2312 code; any other length, or a pair GlyphOfGb2312Code finds
    // no glyph for, yields nothing, meaning no library shows it.
    const std::optional<int> glyph =
        bytes.size() == 2 ? GlyphOfGb2312Code(quint8(bytes[0]), quint8(bytes[1])) : std::nullopt;
    // A GB2312 character checked against an ASCII library is the other library's business.
    if (glyph && charset != GlyphCharset::Gb2312) {
        return -1;
    }
    return glyph;
}

// The caller checks glyph < GlyphsIn first, so every byte read here lies inside the file.
bool HasInk(const CheckedLibrary& library, int glyph) {
    const int rowBytes = (library.glyphSize.width() + 7) / 8;
    const int glyphBytes = rowBytes * library.glyphSize.height();
    const auto* bits = reinterpret_cast<const quint8*>(library.bytes.constData()) + qsizetype(glyph) * glyphBytes;
    // The unused low bits of a row's last byte are no ink.
    const int spare = rowBytes * 8 - library.glyphSize.width();
    // For width 12: rowBytes 2, spare 4 and lastMask 0xF0, so only pixels 8 to 11 of the second
    // byte count. Width 16 gives spare 0 and mask 0xFF.
    const quint8 lastMask = quint8(0xFF << spare);
    for (int row = 0; row < library.glyphSize.height(); ++row) {
        for (int byte = 0; byte < rowBytes; ++byte) {
            const quint8 mask = byte == rowBytes - 1 ? lastMask : 0xFF;
            if ((bits[row * rowBytes + byte] & mask) != 0) {
                return true;
            }
        }
    }
    return false;
}

int GlyphsIn(const CheckedLibrary& library) {
    // max(1, …) keeps an empty glyph size from dividing by zero. A trailing partial glyph is not
    // counted: at 16x16 a glyph takes 32 bytes, so a file of 100 bytes holds 3.
    const int glyphBytes = std::max(1, (library.glyphSize.width() + 7) / 8 * library.glyphSize.height());
    return int(library.bytes.size() / glyphBytes);
}

} // namespace

// Walks code points rather than UTF-16 units, so a character outside the BMP counts once.
// Positions count from 1 and include the blanks that are skipped.
QList<UnshownCharacter> FindUnshownCharacters(const CheckedLibrary& library, const QList<PlacedText>& texts) {
    QList<UnshownCharacter> found;
    const int glyphs = GlyphsIn(library);
    for (const PlacedText& placed : texts) {
        int position = 0;
        for (const char32_t code : placed.text.toUcs4()) {
            ++position;
            const QString character = QString::fromUcs4(&code, 1);
            if (QChar::isSpace(code)) {
                continue;
            }
            // Encoding one character at a time yields just its own bytes, one for ASCII and two
            // for a double-byte character.
            QByteArray bytes = EncodeTerminalText(character);
            bytes.chop(1); // the terminating zero
            // GBK writes '?' for a character it lacks.
            const bool lacked = bytes == "?" && code != U'?';
            // A '?' written in place of another character is treated like a pair with no glyph, so
            // it is reported with the default OutsideCharset reason.
            const std::optional<int> glyph = lacked ? std::nullopt : GlyphOf(bytes, library.charset);
            UnshownCharacter unshown{placed.place, position, character};
            if (!glyph) {
                found.append(unshown);
                continue;
            }
            // -1: the other library draws it, so this one has nothing to answer for.
            if (*glyph < 0) {
                continue;
            }
            unshown.glyph = *glyph;
            // A glyph past the file's end is MissingGlyph; one inside it but with no ink is
            // EmptyGlyph.
            if (*glyph >= glyphs) {
                unshown.reason = UnshownCharacter::Reason::MissingGlyph;
                found.append(unshown);
            } else if (!HasInk(library, *glyph)) {
                unshown.reason = UnshownCharacter::Reason::EmptyGlyph;
                found.append(unshown);
            }
        }
    }
    return found;
}

// The code point is written in hex, upper case, with at least four digits: "們" gives U+5011.
QString DescribeUnshown(const UnshownCharacter& unshown) {
    const QString where =
        QCoreApplication::translate("FontTextCheck", "%1第 %2 字 “%3” U+%4：")
            .arg(unshown.place)
            .arg(unshown.position)
            .arg(unshown.character)
            .arg(QStringLiteral("%1").arg(unshown.character.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper());
    // OutsideCharset breaks to the message after the switch, which also serves any value the
    // switch does not name.
    switch (unshown.reason) {
    case UnshownCharacter::Reason::MissingGlyph:
        return where + QCoreApplication::translate("FontTextCheck", "字库在字模 %1 之前结束").arg(unshown.glyph);
    case UnshownCharacter::Reason::EmptyGlyph:
        return where + QCoreApplication::translate("FontTextCheck", "字模 %1 为空").arg(unshown.glyph);
    case UnshownCharacter::Reason::OutsideCharset:
        break;
    }
    return where + QCoreApplication::translate("FontTextCheck", "不在终端的字符集（ASCII 与 GB2312）内");
}

bool ReadTextFileLines(const QString& path, QList<PlacedText>& texts, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("FontTextCheck", "无法读取 %1：%2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kLargestTextFile) {
        error = QCoreApplication::translate("FontTextCheck", "%1 太大（超过 %2 字节），不是要显示的文本")
                    .arg(path)
                    .arg(kLargestTextFile);
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // UTF-8 is tried first; the same bytes are decoded as GBK only when UTF-8 reports an error.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK");
        text = gbk.decode(bytes);
    }
    // A leading byte order mark is dropped so that it is not checked as a character.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // Splitting on '\n' and dropping a trailing '\r' makes CRLF files give the same lines. A file
    // ending in a newline yields a last empty line, which has nothing to check.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        texts.append({QCoreApplication::translate("FontTextCheck", "第 %1 行").arg(i + 1), line});
    }
    return true;
}

// Font library files and the glyph size their names carry: any path gives either
// no size or one of 4 … 128 per side, and any file loads as whole glyphs of a
// valid size or fails with a reason.
#include "FuzzSupport.h"

#include "fonts/FontLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const int width = qint8(input.Byte());
    const int height = qint8(input.Byte());
    const int nameLength = input.Byte();
    const QString name = QString::fromUtf8(input.Take(size_t(nameLength)));
    const QByteArray content = input.Rest();

    if (const std::optional<QSize> glyph = ParseGlyphSize(name)) {
        FUZZ_CHECK(CFontLibrary::IsGlyphSide(glyph->width()) && CFontLibrary::IsGlyphSide(glyph->height()));
    }

    // The name goes into the file's name, minus what a file name cannot hold; the
    // prefix keeps it a plain name (":" would make it a resource path, "." a folder).
    QString fileName = QStringLiteral("f-") + name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_')).remove(QChar(0));
    if (fileName.toUtf8().size() > 200) {
        fileName = QStringLiteral("font.bin");
    }
    const QString path = fuzz::WriteScratchFile(fileName, content);
    CFontLibrary library;
    fuzz::QuietReporter reporter;
    const bool loaded = library.LoadFontLibrary(path, width, height, reporter);
    QFile::remove(path);
    if (!loaded) {
        FUZZ_CHECK(!library.IsLoaded() && reporter.failures > 0);
        return 0;
    }
    FUZZ_CHECK(library.Length() == content.size() && library.Content() == content);
    FUZZ_CHECK(CFontLibrary::IsGlyphSide(library.GlyphWidth()) && CFontLibrary::IsGlyphSide(library.GlyphHeight()));
    FUZZ_CHECK(library.GlyphBytes() == library.BytesPerRow() * library.GlyphHeight());
    FUZZ_CHECK(library.GlyphCount() == library.Length() / library.GlyphBytes());
    return 0;
}

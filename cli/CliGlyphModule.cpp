// The command-line tool's glyph module: make-font's head start with FreeType
// and Qt Core alone, which the program begins before it loads its commands.
#include "CliModule.h"

#include "app/LargePages.h"
#include "fonts/GlyphHeadStart.h"

namespace {

// A make-font run is short and its buffers (the set's glyphs, the library) are
// a few hundred kilobytes each: they come from a heap in large pages, as a
// short conversion's pictures do.
void BeginInLargePages(const QString& fontFile, QSize glyphSize) {
    PrepareHeapForLargeBuffers();
    BeginGlyphHeadStart(fontFile, glyphSize);
}

} // namespace

extern "C" Q_DECL_EXPORT const GlyphHeadStartEntry* VKT_GLYPHS_ENTRY_FUNCTION() {
    static const GlyphHeadStartEntry entry{BeginInLargePages, TakeGlyphHeadStart};
    return &entry;
}

// The command-line tool's glyph module: make-font's head start with FreeType
// and Qt Core alone, which the program begins before it loads its commands.
#include "CliModule.h"

#include "fonts/GlyphHeadStart.h"

extern "C" Q_DECL_EXPORT const GlyphHeadStartEntry* VKT_GLYPHS_ENTRY_FUNCTION() {
    static const GlyphHeadStartEntry entry{BeginGlyphHeadStart, TakeGlyphHeadStart};
    return &entry;
}

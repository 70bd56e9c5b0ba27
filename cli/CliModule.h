#pragma once

struct GlyphHeadStartEntry;

// The tool's commands live in a module of their own (see main.cpp); this is
// the function the program calls in it, with main's arguments, for main's
// result. glyphs: make-font's head start when the program began one.
#define VKT_CLI_MAIN_FUNCTION vkt_cli_main

using CliMainFunction = int (*)(int argc, char* argv[], const GlyphHeadStartEntry* glyphs);

// make-font's head start lives in a second, small module (FreeType and Qt Core),
// which the program loads first when a command line makes a library from a font
// file; this function of it answers the head start's entry.
#define VKT_GLYPHS_ENTRY_FUNCTION vkt_glyphs_entry

using GlyphsEntryFunction = const GlyphHeadStartEntry* (*)();

#pragma once

#include "fonts/FontMaker.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// Which characters of a text a font library cannot show. The terminal draws a
// text as GBK: single bytes (ASCII) with the half-width library, GB2312 double
// bytes with the square one; so a GB2312 library answers for the Chinese
// characters and symbols, an ASCII library for the rest, and a character GB2312
// lacks (or GBK lacks altogether) no library shows.

// A text to check and where it stands: "第 3 行", "第 2 步".
struct PlacedText {
    QString place;
    QString text;
};

struct UnshownCharacter {
    enum class Reason {
        OutsideCharset, // neither ASCII nor GB2312: no library of the terminal has it
        MissingGlyph,   // the library file ends before the character's glyph
        EmptyGlyph,     // the glyph is there but has no ink
    };
    QString place;
    int position = 0; // the character's place in its text, counted from 1
    QString character;
    Reason reason = Reason::OutsideCharset;
    int glyph = -1; // the glyph index, for the glyph reasons
};

// The library's glyphs: the whole file, the glyph size and the character set it is laid out in.
struct CheckedLibrary {
    QByteArray bytes;
    QSize glyphSize;
    GlyphCharset charset = GlyphCharset::Gb2312;
};

// Every character of the texts the library should show but cannot, in text order.
// Line breaks, tabs and blanks are never reported (a blank glyph is right for them).
QList<UnshownCharacter> FindUnshownCharacters(const CheckedLibrary& library, const QList<PlacedText>& texts);

// "第 3 行第 5 字 “們” U+5011：不在 GB2312 字符集内".
QString DescribeUnshown(const UnshownCharacter& unshown);

// The lines of a text file (UTF-8, else GBK), each as "第 N 行". False with the reason for the user.
bool ReadTextFileLines(const QString& path, QList<PlacedText>& texts, QString& error);

#pragma once

#include <QString>

// What the frame and the file list ask of the view that shows picture files.
class IPictureFileView {
public:
    virtual ~IPictureFileView() = default;
    virtual QString PicturePath() const = 0;
    // Opens (or refits) the picture for a terminal of this size; 0 x 0 keeps its
    // own size. True when the view holds a usable picture.
    virtual bool OpenPicture(const QString& path, int width, int height) = 0;
    virtual void ClosePicture(bool repaint) = 0;
};

// What the frame and the file list ask of the view that shows font library files.
class IFontFileView {
public:
    virtual ~IFontFileView() = default;
    virtual QString FontPath() const = 0;
    // Opens the library; -1 for the glyph size takes it from the file name. True when it is loaded.
    virtual bool LoadFontLibrary(const QString& path, int glyphWidth, int glyphHeight) = 0;
    virtual void CloseFontLibrary(bool repaint) = 0;
};

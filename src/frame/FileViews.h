#pragma once

#include "toolkit/MyViewBase.h"

#include <QString>

// What the frame and the file list ask of the view that shows picture files.
class IPictureFileView {
public:
    virtual ~IPictureFileView() = default;
    virtual QString PicturePath() const = 0;
    // Opens (or refits) the picture for a terminal of this size; 0 x 0 keeps its own size.
    virtual void OpenPicture(const QString& path, int width, int height) = 0;
    virtual void ClosePicture() = 0;
};

// What the frame and the file list ask of the view that shows font library files.
class IFontFileView {
public:
    virtual ~IFontFileView() = default;
    virtual QString FontPath() const = 0;
    // Opens the library; -1 for the glyph size takes it from the file name.
    virtual void LoadFontLibrary(const QString& path, int glyphWidth, int glyphHeight) = 0;
    virtual void CloseFontLibrary() = 0;
};

// A plain view for either kind of file that shows which file is open; the frame
// uses it until richer views are registered with it.
class CFileNameView : public CMyViewBase, public IPictureFileView, public IFontFileView {
    Q_OBJECT
public:
    explicit CFileNameView(QWidget* parent = nullptr);

    QString PicturePath() const override { return m_path; }
    void OpenPicture(const QString& path, int width, int height) override;
    void ClosePicture() override { SetPath(QString()); }
    QString FontPath() const override { return m_path; }
    void LoadFontLibrary(const QString& path, int glyphWidth, int glyphHeight) override;
    void CloseFontLibrary() override { SetPath(QString()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetPath(const QString& path);

    QString m_path;
};

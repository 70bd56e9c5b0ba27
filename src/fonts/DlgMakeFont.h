#pragma once

#include "fonts/FontMaker.h"

#include <QDialog>

class CWorkbench;
class IFrameHost;
class IResultReporter;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "生成字库...": makes a font library from an installed font or a font file,
// with a live preview of a few glyphs exactly as the library will hold them.
// The file's path must name the glyph size, so that loading and sending the
// library later needs no extra step.
class CDlgMakeFont : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCommandId = 35101;

    // startFolder: where the library is saved unless the user picks another place.
    CDlgMakeFont(const QString& startFolder, IResultReporter& reporter, QWidget* parent = nullptr);

    // Runs the dialog from the main window; a made library is listed and shown in the font view.
    static void Run(CWorkbench& bench, IFrameHost& host);

    // After the dialog was accepted: the file written and what it holds.
    QString MadePath() const { return m_madePath; }
    const MadeFontLibrary& Made() const { return m_made; }
    QSize GlyphSize() const;
    GlyphCharset Charset() const;
    // The preview as shown, before it is enlarged; null while the font cannot be used.
    const QImage& Preview() const { return m_preview; }

private:
    QString FontChoice() const;
    void ChooseFontFile();
    void ChoosePath();
    void OnSizeChanged();
    void Refresh();
    void UpdatePreview();
    void UpdateDefaultPath();
    void UpdatePathCheck();
    void Generate();

    IResultReporter& m_reporter;
    QString m_folder;
    QString m_fontFile;
    bool m_pathEdited = false;
    QFontComboBox* m_family = nullptr;
    QLabel* m_fontFileLabel = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_charset = nullptr;
    QLabel* m_previewLabel = nullptr;
    QLineEdit* m_path = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_generate = nullptr;
    QImage m_preview;
    QString m_previewError;
    QString m_madePath;
    MadeFontLibrary m_made;
};

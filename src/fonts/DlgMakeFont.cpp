/*
 * Builds a bitmap font library from a system font family or a font file. The user picks a size and
 * a character set, sees a rendered preview and names the output path. Each change of font, size or
 * charset runs Refresh, which renders the preview again, renews the default output path unless the
 * user has set one, and revalidates the path; Generate goes ahead only when that check leaves no
 * message. Run shows the dialog and, after a successful generation, updates the remembered font
 * folder, reloads or opens the library in the font view, lists and selects it in the file list,
 * and reports the result.
 */
#include "fonts/DlgMakeFont.h"

#include "app/FileFilters.h"
#include "app/ResultReporter.h"
#include "fonts/FontLibrary.h"
#include "fonts/MyFontView.h"
#include "panes/MyList.h"
#include "resources/StringTable.h"
#include "workbench/FileViews.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixels between glyph cells and around the strip; the gap also holds each cell's one-pixel
// border.
constexpr int kPreviewGap = 3;
// Label width in zoomed pixels; PreviewStrip receives this divided by the zoom.
constexpr int kPreviewWidth = 560;
// Target glyph height in zoomed pixels; PreviewZoom picks the largest whole zoom that stays within
// it.
constexpr int kPreviewTargetHeight = 64;
constexpr int kMaxZoom = 4;
const QRgb kPreviewPaper = qRgb(255, 255, 255);
const QRgb kPreviewInk = qRgb(0, 0, 0);
const QRgb kPreviewCell = qRgb(200, 200, 200);
const QRgb kPreviewBackground = qRgb(236, 236, 236);

// GB2312 gets a Chinese sample with full-width Latin letters and digits, and ASCII gets a Latin
// sample.
QString PreviewText(GlyphCharset charset) {
    return charset == GlyphCharset::Gb2312 ? QStringLiteral("你好，字库预览ＡＢｇ１２")
                                           : QStringLiteral("Hello, VKT gy 012!");
}

// A family that writes Chinese, preferring the interface's own font.
QString DefaultFamily() {
    const QString own = QFont().family();
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // The interface font is kept when it is one of the Simplified Chinese families, or when the
    // font database lists none; otherwise the first listed Chinese family is used.
    if (chinese.contains(own) || chinese.isEmpty()) {
        return own;
    }
    return chinese.first();
}

// Glyph cells side by side on a grey ground, each cell's bounds in a lighter grey.
QImage PreviewStrip(CGlyphRenderer& renderer, const QString& text, int maxWidth) {
    const QSize glyph = renderer.GlyphSize();
    const int step = glyph.width() + kPreviewGap;
    // As many glyphs as fit in maxWidth, at least 1 and at most the text length. For 16-pixel
    // glyphs at zoom 4, maxWidth is 140 and step is 19, so (140 - 3) / 19 = 7 glyphs fit, in a
    // strip 136 pixels wide.
    const int count = std::clamp(int((maxWidth - kPreviewGap) / step), 1, int(text.size()));
    QImage strip(kPreviewGap + count * step, glyph.height() + 2 * kPreviewGap, QImage::Format_RGB32);
    strip.fill(kPreviewBackground);
    // One buffer of GlyphBytes is reused for every glyph that Render draws into.
    QByteArray bits(renderer.GlyphBytes(), '\0');
    // Rows are packed high bit first and padded to whole bytes: a 12-pixel-wide glyph takes 2
    // bytes per row, and pixel 9 is bit 0x40 of the second byte.
    const int rowBytes = (glyph.width() + 7) / 8;
    for (int i = 0; i < count; ++i) {
        auto* out = reinterpret_cast<uchar*>(bits.data());
        // mid(i, 1) takes one UTF-16 unit, and every character in the two samples is a single
        // unit.
        renderer.Render(text.mid(i, 1), out);
        const QPoint origin(kPreviewGap + i * step, kPreviewGap);
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const bool ink = (out[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
                strip.setPixel(origin + QPoint(x, y), ink ? kPreviewInk : kPreviewPaper);
            }
        }
        // The cell border lies one pixel outside the glyph, in the gap. Columns -1 and width, over
        // rows -1 to height, draw the sides with their corners; the next loop draws the top and
        // bottom edges.
        for (int y = -1; y <= glyph.height(); ++y) {
            for (int x : {-1, glyph.width()}) {
                strip.setPixel(origin + QPoint(x, y), kPreviewCell);
            }
        }
        for (int x = 0; x < glyph.width(); ++x) {
            for (int y : {-1, glyph.height()}) {
                strip.setPixel(origin + QPoint(x, y), kPreviewCell);
            }
        }
    }
    return strip;
}

// A glyph 16 high gives 64 / 16 = 4; 24 or 32 high gives 2; 8 high gives 8, clamped to 4; anything
// over 64 high gives 0, clamped to 1.
int PreviewZoom(QSize glyph) {
    return std::clamp(kPreviewTargetHeight / glyph.height(), 1, kMaxZoom);
}

} // namespace

CDlgMakeFont::CDlgMakeFont(const QString& startFolder, IResultReporter& reporter, QWidget* parent)
    : QDialog(parent), m_reporter(reporter), m_folder(startFolder.isEmpty() ? QDir::homePath() : startFolder) {
    setWindowTitle(QCoreApplication::translate("DlgMakeFont", "生成字库"));

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setCurrentFont(QFont(DefaultFamily()));
    auto* fileButton = new QPushButton(QCoreApplication::translate("DlgMakeFont", "字体文件(&O)..."), this);
    fileButton->setObjectName(QStringLiteral("fontFileButton"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_family, 1);
    fontRow->addWidget(fileButton);
    m_fontFileLabel = new QLabel(this);
    m_fontFileLabel->setObjectName(QStringLiteral("fontFile"));
    // Hidden until a font file is chosen.
    m_fontFileLabel->setVisible(false);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("size"));
    for (const CMyFontView::SizeItem& item : CMyFontView::SizeItems()) {
        m_size->addItem(QStringLiteral("%1 x %2").arg(item.width).arg(item.height), QSize(item.width, item.height));
    }
    // Starts at 16 x 16 when the size list offers it; otherwise findData gives -1 and no size is
    // selected.
    m_size->setCurrentIndex(m_size->findData(QSize(16, 16)));
    m_charset = new QComboBox(this);
    m_charset->setObjectName(QStringLiteral("charset"));
    // The item data is the enum as an int; Charset casts it back.
    m_charset->addItem(QCoreApplication::translate("DlgMakeFont", "GB2312 汉字（94 x 94 区位顺序，8836 个字）"),
                       int(GlyphCharset::Gb2312));
    m_charset->addItem(QCoreApplication::translate("DlgMakeFont", "ASCII 半角（字模号即字符码，128 个字）"),
                       int(GlyphCharset::Ascii));

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("preview"));
    m_previewLabel->setMinimumSize(kPreviewWidth, kPreviewTargetHeight + 4 * kPreviewGap);
    m_previewLabel->setAlignment(Qt::AlignCenter);

    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    auto* browse = new QPushButton(QCoreApplication::translate("DlgMakeFont", "浏览(&B)..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #C00000;"));

    auto* buttons = new QDialogButtonBox(this);
    m_generate =
        buttons->addButton(QCoreApplication::translate("DlgMakeFont", "生成(&G)"), QDialogButtonBox::AcceptRole);
    m_generate->setObjectName(QStringLiteral("generate"));
    buttons->addButton(QCoreApplication::translate("DlgMakeFont", "取消"), QDialogButtonBox::RejectRole);

    // Rows holding a layout get no buddy of their own; the mnemonics need one.
    auto* fontLabel = new QLabel(QCoreApplication::translate("DlgMakeFont", "字体(&F)："), this);
    fontLabel->setBuddy(m_family);
    auto* pathLabel = new QLabel(QCoreApplication::translate("DlgMakeFont", "保存到(&P)："), this);
    pathLabel->setBuddy(m_path);
    auto* form = new QFormLayout;
    form->addRow(fontLabel, fontRow);
    form->addRow(QString(), m_fontFileLabel);
    form->addRow(QCoreApplication::translate("DlgMakeFont", "字体尺寸(&S)："), m_size);
    form->addRow(QCoreApplication::translate("DlgMakeFont", "字符集(&C)："), m_charset);
    form->addRow(QCoreApplication::translate("DlgMakeFont", "预览："), m_previewLabel);
    form->addRow(pathLabel, pathRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);

    // Choosing a family drops any chosen font file, so FontChoice uses the family again.
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this] {
        m_fontFile.clear();
        m_fontFileLabel->setVisible(false);
        Refresh();
    });
    connect(fileButton, &QPushButton::clicked, this, &CDlgMakeFont::ChooseFontFile);
    connect(m_size, &QComboBox::currentIndexChanged, this, &CDlgMakeFont::OnSizeChanged);
    connect(m_charset, &QComboBox::currentIndexChanged, this, &CDlgMakeFont::Refresh);
    // textEdited fires only for typing, not for setText, so path updates from UpdateDefaultPath
    // leave m_pathEdited false.
    connect(m_path, &QLineEdit::textEdited, this, [this] { m_pathEdited = true; });
    // textChanged fires for typing and for setText, so every path change is revalidated.
    connect(m_path, &QLineEdit::textChanged, this, &CDlgMakeFont::UpdatePathCheck);
    connect(browse, &QPushButton::clicked, this, &CDlgMakeFont::ChoosePath);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgMakeFont::Generate);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // This first refresh fills the preview, the default path and the check; the combo boxes were
    // set before their signals were connected, so nothing has run before now.
    Refresh();
}

void CDlgMakeFont::Run(CWorkbench& bench, IFrameHost& host) {
    CDlgMakeFont dialog(bench.Folders().font, bench.Reporter(), &host.Window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString path = dialog.MadePath();
    // The made file's folder becomes the start folder for the next run.
    bench.Folders().font = QFileInfo(path).absolutePath();
    // A library made over the one on show is read again.
    if (auto* view = dynamic_cast<IFontFileView*>(host.FontView()); view != nullptr && view->FontPath() == path) {
        // Closed first; the load below happens only when the view's path then differs from the new
        // one.
        view->CloseFontLibrary(false);
    }
    host.FileList().AddListFile(path, FileGroup::Font);
    host.FileList().SelectListFile(path);
    host.ShowFontView();
    // A view showing another library, or one just closed, loads the new file.
    if (auto* view = dynamic_cast<IFontFileView*>(host.FontView()); view != nullptr && view->FontPath() != path) {
        view->LoadFontLibrary(path, -1, -1);
    }
    bench.Reporter().ShowResultText(ResultKind::Success,
                                    MadeFontLibraryMessage(path, dialog.Made(), dialog.GlyphSize(), dialog.Charset()));
}

QSize CDlgMakeFont::GlyphSize() const {
    return m_size->currentData().toSize();
}

GlyphCharset CDlgMakeFont::Charset() const {
    return GlyphCharset(m_charset->currentData().toInt());
}

QString CDlgMakeFont::FontChoice() const {
    // A chosen font file takes precedence over the family box.
    return m_fontFile.isEmpty() ? m_family->currentFont().family() : m_fontFile;
}

void CDlgMakeFont::ChooseFontFile() {
    const QString file = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("DlgMakeFont", "选择字体文件"), QString(),
        QCoreApplication::translate("DlgMakeFont", "字体文件 (*.ttf *.otf *.ttc *.otc);;所有文件 (*)"));
    if (file.isEmpty()) {
        return;
    }
    // Once stored, the file is what FontChoice returns, while the family box still shows its last
    // family.
    m_fontFile = file;
    m_fontFileLabel->setText(
        QCoreApplication::translate("DlgMakeFont", "使用字体文件：%1").arg(QDir::toNativeSeparators(file)));
    m_fontFileLabel->setVisible(true);
    Refresh();
}

void CDlgMakeFont::ChoosePath() {
    const QString path = QFileDialog::getSaveFileName(this, QCoreApplication::translate("DlgMakeFont", "保存字库"),
                                                      m_path->text(), DialogFilter(LoadString(20202)));
    if (path.isEmpty()) {
        return;
    }
    // Browsing counts as an edit, so later size or charset changes no longer overwrite the path.
    m_pathEdited = true;
    m_path->setText(QDir::toNativeSeparators(path));
}

void CDlgMakeFont::OnSizeChanged() {
    // The shape of the glyph says which character set the terminal reads it in.
    if (const std::optional<GlyphCharset> charset = CharsetForGlyphSize(GlyphSize())) {
        const QSignalBlocker block(m_charset);
        m_charset->setCurrentIndex(m_charset->findData(int(*charset)));
    }
    Refresh();
}

void CDlgMakeFont::Refresh() {
    UpdatePreview();
    UpdateDefaultPath();
    UpdatePathCheck();
}

void CDlgMakeFont::UpdatePreview() {
    CGlyphRenderer renderer;
    QString error;
    // On failure the preview is cleared and the error is kept in m_previewError, which
    // UpdatePathCheck shows first and which disables Generate.
    if (!renderer.Open(FontChoice(), GlyphSize(), Charset(), error)) {
        m_preview = QImage();
        m_previewError = error;
        m_previewLabel->setPixmap(QPixmap());
        m_previewLabel->setText(error);
        return;
    }
    m_previewError.clear();
    const int zoom = PreviewZoom(GlyphSize());
    // The strip is built at 1/zoom of the preview width and scaled up by zoom without smoothing,
    // so each glyph pixel shows as a sharp square.
    m_preview = PreviewStrip(renderer, PreviewText(Charset()), kPreviewWidth / zoom);
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview.scaled(m_preview.size() * zoom)));
}

void CDlgMakeFont::UpdateDefaultPath() {
    if (m_pathEdited) {
        return;
    }
    // With a font file, the file's base name stands in for the family in the default name, so
    // simsun.ttc gives simsun.
    const QString family = m_fontFile.isEmpty() ? FontChoice() : QFileInfo(m_fontFile).completeBaseName();
    // Signals are blocked so this setText does not start a check; Refresh calls UpdatePathCheck
    // next anyway.
    const QSignalBlocker block(m_path);
    m_path->setText(
        QDir::toNativeSeparators(QDir(m_folder).filePath(MadeFontFileName(family, GlyphSize(), Charset()))));
}

void CDlgMakeFont::UpdatePathCheck() {
    const QString path = QDir::fromNativeSeparators(m_path->text().trimmed());
    const QSize size = GlyphSize();
    // A preview error takes precedence, so a font that cannot be opened blocks generation whatever
    // the path.
    QString problem = m_previewError;
    if (problem.isEmpty() && path.isEmpty()) {
        problem = QCoreApplication::translate("DlgMakeFont", "请指定字库文件的保存位置");
    } else if (problem.isEmpty() && ParseGlyphSize(QFileInfo(path).absoluteFilePath()) != size) {
        problem = QCoreApplication::translate("DlgMakeFont",
                                              "路径中的第一个“宽x高”必须是字体尺寸 %1 x %2（例如 字库_%1x%2.bin），"
                                              "否则打开和发送字库时认不出它的尺寸")
                      .arg(size.width())
                      .arg(size.height());
    }
    m_message->setText(problem);
    m_generate->setEnabled(problem.isEmpty());
}

void CDlgMakeFont::Generate() {
    // Checked again at click time; any message left blocks generation.
    UpdatePathCheck();
    if (!m_message->text().isEmpty()) {
        return;
    }
    const QString path = QFileInfo(QDir::fromNativeSeparators(m_path->text().trimmed())).absoluteFilePath();
    QString error;
    {
        // The wait cursor lasts for this block only, including the early returns.
        CWaitCursor wait(m_reporter);
        // m_made is filled here and kept for Made after the dialog is accepted.
        if (!MakeFontLibrary(FontChoice(), GlyphSize(), Charset(), m_made, error)) {
            m_message->setText(QCoreApplication::translate("DlgMakeFont", "生成字库失败：%1").arg(error));
            return;
        }
        if (!WriteWholeFile(path, m_made.bytes, error)) {
            // On a failed write the dialog stays open with the message, and nothing is accepted.
            m_message->setText(QCoreApplication::translate("DlgMakeFont", "保存字库失败 %1").arg(error));
            return;
        }
    }
    // Set only after the file is written; Run reads MadePath only when the dialog was accepted.
    m_madePath = path;
    accept();
}

// The "生成字库..." dialog: its live preview, the path check, and the library
// it makes reaching the font view through the File menu.
#include "ViewTestSupport.h"

#include "bars/BarStatus.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/MyFontView.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

// Every test draws with this family, and both the preview's pixels and the proposed file name
// depend on it.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");

// Picks the first entry whose text starts with text. On no match, QVERIFY2 records the failure
// with the text, and the return leaves only Choose; the calling test goes on.
void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchStartsWith);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

} // namespace

class TestMakeFontDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    // The dialog's starting folder in every test; one folder serves the whole class.
    std::unique_ptr<QTemporaryDir> m_files = FolderWithoutSizePair();

    // Sets the family combo box, found by object name, so that the dialog renders with the same
    // font as the reference CGlyphRenderer.
    static void UseFamily(CDlgMakeFont& dialog) {
        dialog.findChild<QFontComboBox*>("family")->setCurrentFont(QFont(kFamily));
    }

private Q_SLOTS:
    // A QSKIP in initTestCase skips every test in the class, so the checks run only where the
    // family is installed.
    void initTestCase() {
        IsolateSettings(m_settingsDir);
        if (!QFontDatabase::families().contains(kFamily)) {
            QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
        }
    }

    // The preview's first cell must equal, pixel for pixel, what CGlyphRenderer produces for the
    // same family, size and character set. 12 x 24 switches the character set to ASCII and 16 x 16
    // switches it to GB2312. 24 x 32 keeps whatever was chosen before.
    void thePreviewShowsTheGlyphsAsTheLibraryHoldsThem() {
        RecordingReporter reporter;
        CDlgMakeFont dialog(m_files->path(), reporter);
        UseFamily(dialog);
        auto* size = dialog.findChild<QComboBox*>("size");
        auto* charset = dialog.findChild<QComboBox*>("charset");

        Choose(size, "12 x 24");
        QCOMPARE(dialog.Charset(), GlyphCharset::Ascii); // the shape chooses the character set
        const QImage ascii = dialog.Preview();
        QVERIFY(!ascii.isNull());
        CGlyphRenderer renderer;
        QString error;
        QVERIFY(renderer.Open(kFamily, QSize(12, 24), GlyphCharset::Ascii, error));
        // The buffer is the renderer's own glyph size in bytes, and Render fills it with the bits
        // of H.
        QByteArray bits(renderer.GlyphBytes(), '\0');
        renderer.Render("H", reinterpret_cast<uchar*>(bits.data()));
        const QImage h = GlyphImage(reinterpret_cast<const uchar*>(bits.constData()), QSize(12, 24));
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 12; ++x) {
                // The first cell of the preview starts 3 pixels in.
                QCOMPARE(ascii.pixel(3 + x, 3 + y), h.pixel(x, y));
            }
        }

        Choose(size, "16 x 16");
        QCOMPARE(dialog.Charset(), GlyphCharset::Gb2312);
        QVERIFY(dialog.Preview() != ascii);
        Choose(size, "24 x 32");
        QCOMPARE(dialog.Charset(), GlyphCharset::Gb2312); // no character set of its own: the choice stays
        Choose(charset, "ASCII");
        QCOMPARE(dialog.Charset(), GlyphCharset::Ascii);
        // The proposed name drops the family's spaces and carries the size and character set,
        // which is the form the path check accepts.
        QCOMPARE(QFileInfo(dialog.findChild<QLineEdit*>("path")->text()).fileName(),
                 "WenQuanYiMicroHei_24x32_ascii.bin");
    }

    // A typed path must name the chosen size, so hzk.bin is refused for 16 x 16 and is kept as
    // typed when the size changes. hzk24x24.bin under a plain file passes the name check but fails
    // when saving. The dialog then stays open with result Rejected, and the reporter shows one
    // wait counted with its depth back at 0.
    void aPathThatDoesNotNameTheSizeCannotBeUsed() {
        RecordingReporter reporter;
        CDlgMakeFont dialog(m_files->path(), reporter);
        UseFamily(dialog);
        auto* path = dialog.findChild<QLineEdit*>("path");
        auto* generate = dialog.findChild<QPushButton*>("generate");
        auto* message = dialog.findChild<QLabel*>("message");
        QVERIFY(generate->isEnabled());

        path->clear();
        QTest::keyClicks(path, m_files->filePath("hzk.bin"));
        QVERIFY(!generate->isEnabled());
        QVERIFY2(message->text().contains("必须是字体尺寸 16 x 16"), qPrintable(message->text()));
        // Once typed, the path stays the user's when the size changes.
        Choose(dialog.findChild<QComboBox*>("size"), "24 x 24");
        QCOMPARE(path->text(), m_files->filePath("hzk.bin"));

        // A folder cannot be made inside a plain file.
        QFile plain(m_files->filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        path->clear();
        QTest::keyClicks(path, m_files->filePath("plain/hzk24x24.bin"));
        QVERIFY(generate->isEnabled());
        dialog.show();
        QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY2(message->text().startsWith("保存字库失败 无法建立文件夹 " + m_files->filePath("plain")),
                 qPrintable(message->text()));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(reporter.waitDepth, 0);
        QCOMPARE(reporter.waitCount, 1);
    }

    // The menu item is found by its text, keeping the last match. The timer lambda runs inside the
    // dialog's modal loop, sets the family and presses generate; generated shows that it ran
    // before trigger returned. 94 * 94 = 8836 GB2312 glyphs of 2 * 16 = 32 bytes make a file of
    // 282752 bytes.
    void theFileMenuMakesALibraryThatTheFontViewShows() {
        FrameFixture f;
        f.frame.Workbench().Folders().font = m_files->path();
        QAction* item = nullptr;
        for (QAction* action : f.frame.FileMenu()->actions()) {
            if (action->text() == "生成字库(&M)...") {
                item = action;
            }
        }
        QVERIFY(item != nullptr);
        f.frame.UpdateCommandUi();
        QVERIFY(item->isEnabled());

        bool generated = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CDlgMakeFont*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            UseFamily(*dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>("generate"), Qt::LeftButton);
            generated = true;
        });
        item->trigger();
        QVERIFY(generated);

        const QString path = m_files->filePath("WenQuanYiMicroHei_16x16_gb2312.bin");
        QCOMPARE(QFileInfo(path).size(), 8836 * 32);
        auto* view = dynamic_cast<CMyFontView*>(f.frame.FontView());
        QVERIFY(view != nullptr);
        // The new library is expected to become the active view's library, the selected list file
        // and the subject of the status message.
        QCOMPARE(f.frame.ActiveView(), view);
        QCOMPARE(view->Library().Path(), path);
        QCOMPARE(view->Library().GlyphWidth(), 16);
        QCOMPARE(view->Library().GlyphCount(), 8836);
        QCOMPARE(f.frame.FileList().SelectedPath(), path);
        QVERIFY2(f.frame.StatusBar().Pane(0)->Text().startsWith("字库生成完毕 " + path),
                 qPrintable(f.frame.StatusBar().Pane(0)->Text()));
    }
};

QTEST_MAIN(TestMakeFontDialog)
#include "tst_make_font_dialog.moc"

// A preset saved in the window's export dialog gives the command-line tool's
// convert the same bytes as the window's 导出.
#include "../views/ViewTestSupport.h"

#include "bars/BarPic.h"
#include "pictures/DlgExportPicture.h"
#include "pictures/MyPictureView.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads a whole file. A file that is missing or cannot be opened gives an empty array, so a
// comparison against it fails instead of throwing.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the export dialog the toolbar's 导出 opens: fill lets the test work it, then it is accepted.
void ExportThroughTheDialog(CAppFrame& frame, const std::function<void(CDlgExportPicture&)>& fill) {
    // Set only if the timer callback found the dialog. A failed QVERIFY inside the lambda returns
    // from the lambda alone, so the check after the click is what fails the test.
    bool seen = false;
    // Queued before the click because the click opens a modal dialog whose event loop blocks. The
    // zero-delay timer fires inside that loop, while the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgExportPicture*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        seen = true;
        fill(*dialog);
        dialog->accept();
    });
    frame.UpdateCommandUi();
    // The button is looked up through the action registered for the export command, so the click
    // goes through the same path a user's click takes.
    QTest::mouseClick(frame.PictureBar().Button(frame.CommandTable().Action(CMyPictureView::kExportId)),
                      Qt::LeftButton);
    QVERIFY(seen);
}

void Choose(CDlgExportPicture& dialog, const char* box, const QString& text) {
    auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(box));
    QVERIFY(combo != nullptr);
    // MatchContains lets a fragment such as "(le)" pick the one entry whose text holds it. The
    // failure message names the text that was not found.
    const int index = combo->findText(text, Qt::MatchContains);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace

class TestCliPreset : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        IsolateSettings(m_dir);
    }

    void aPresetSavedInTheWindowGivesConvertTheSameBytes() {
        FrameFixture f;
        f.frame.resize(1280, 800);
        f.frame.show();
        // A 40x30 gradient is small enough to compare byte for byte, and its smooth ramp makes
        // ordered dithering change the output.
        const QString picture = SavePicture(DitherGradient(40, 30), m_dir.filePath("gradient.png"));
        f.frame.FileList().AddListFiles({picture}, FileGroup::Picture);
        auto* view = dynamic_cast<CMyPictureView*>(f.frame.PictureView());
        QVERIFY(view != nullptr && view->HasUsablePicture());
        // Ordered dithering is turned on before the dialog opens, so the preset saved in it
        // records that option.
        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kDitherOrderedId));
        QCOMPARE(view->DitherMode(), DitherKind::Ordered);

        // Saved with ordered dithering, low byte first, blue in the top bits.
        ExportThroughTheDialog(f.frame, [this](CDlgExportPicture& dialog) {
            Choose(dialog, "byteOrder", "(le)");
            Choose(dialog, "channelOrder", "BGR");
            // The save button opens a second modal prompt for the preset's name. This nested timer
            // answers it in the same way the outer one answers the export dialog.
            QTimer::singleShot(0, [] {
                auto* name = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(name != nullptr);
                name->setTextValue(QStringLiteral("旧屏 le"));
                name->accept();
            });
            QTest::mouseClick(dialog.findChild<QPushButton*>("saveAsPreset"), Qt::LeftButton);
            // After saving, the new preset is the one the dialog has chosen, so the first export
            // (to first.bin) already uses it.
            QCOMPARE(dialog.ChosenPresetName(), QStringLiteral("旧屏 le"));
            dialog.findChild<QLineEdit*>("path")->setText(m_dir.filePath("first.bin"));
        });

        // The view's own options change; exporting with the preset still uses the preset's.
        QVERIFY(f.frame.ExecuteCommand(CMyPictureView::kDitherNoneId));
        // Choosing the preset has to bring back its layout and dither even though the view is now
        // undithered. The check on BGR confirms the layout part.
        ExportThroughTheDialog(f.frame, [this](CDlgExportPicture& dialog) {
            Choose(dialog, "presets", QStringLiteral("旧屏 le"));
            QCOMPARE(dialog.Layout().channelOrder, PixelChannelOrder::Bgr);
            dialog.findChild<QLineEdit*>("path")->setText(m_dir.filePath("window.bin"));
        });
        const QByteArray window = FileBytes(m_dir.filePath("window.bin"));
        // Two bytes per pixel at 16 bits: 40 * 30 * 2 = 2400 bytes.
        QCOMPARE(window.size(), 40 * 30 * 2);
        // Equal to first.bin, which was written while the view still dithered. So the preset, not
        // the view's current state, decided the bytes.
        QCOMPARE(window, FileBytes(m_dir.filePath("first.bin")));

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool looks for its settings under the same temporary folder that initTestCase handed
        // to IsolateSettings, so it can find the preset the window saved.
        env.insert("XDG_CONFIG_HOME", m_dir.path());
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(VKT_CLI_PATH), {"convert", picture, m_dir.filePath("cli.bin"), "--preset",
                                                 QStringLiteral("旧屏 le"), "--resolution", "40x30", "--bits", "16"});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(FileBytes(m_dir.filePath("cli.bin")), window);

        // The bytes are those of the preset's options, not the terminal's default layout.
        PictureFit fit{40, 30, QImage::Format_RGB16, view->BackgroundColour(), view->KeepAspect()};
        fit.dither = DitherKind::Ordered;
        auto expected = LoadFittedPicture(picture, fit);
        QVERIFY(expected);
        PixelLayout layout{PixelByteOrder::LowFirst, PixelChannelOrder::Bgr};
        QCOMPARE(window, *TerminalPictureBytes(*expected, QImage::Format_RGB16, layout));
    }
};

QTEST_MAIN(TestCliPreset)
#include "test_cli_preset.moc"

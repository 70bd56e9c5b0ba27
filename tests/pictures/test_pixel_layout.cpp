// Exported pixels for firmware of other displays: byte and channel order, the C
// header that states them, ordered dithering, and the presets that carry them.
#include "TestSupport.h"

#include "app/SettingsStore.h"
#include "pictures/Dither.h"
#include "pictures/FittedPicture.h"
#include "pictures/PictureExport.h"
#include "pictures/PicturePreset.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two pixels 5-6-5 holds exactly: an orange (levels 31, 32, 8 = 8-bit FF 82 42) and pure blue.
constexpr QRgb kOrange = 0xFFFF8242;
constexpr QRgb kBlue = 0xFF0000FF;

// Draws the two pixels into a 32-bit image and converts it to the format under test, so each row
// starts from the same two 5-6-5 levels whatever the depth.
CFittedPicture TwoPixels(QImage::Format format) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, kOrange);
    image.setPixel(1, 0, kBlue);
    return CFittedPicture{image.convertToFormat(format)};
}

// The empty name is passed as it stands, and the rows use it for the terminal's own byte order;
// the channel order is always given as "rgb" or "bgr" by the rows below.
PixelLayout Layout(const QString& byteOrder, const QString& channelOrder) {
    PixelLayout layout;
    layout.byteOrder = ByteOrderFromName(byteOrder);
    layout.channelOrder = *ChannelOrderFromName(channelOrder);
    return layout;
}

// How far the picture as shown is from the source as the eye sees it: the mean
// difference, over the channels, of the averages of 8 x 8 blocks (the pattern's size).
double MeanError(const QImage& result, const QImage& source) {
    // The result is turned back to 32 bits first, so a 5-6-5 picture is compared in 8-bit levels
    // through the same pixel() call as the source.
    const QImage shown = result.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int blocks = 0;
    // Only whole 8 × 8 blocks are counted; any strip narrower than 8 at the right or bottom edge
    // is left out, so the source must be at least 8 × 8.
    for (int y = 0; y + 8 <= source.height(); y += 8) {
        for (int x = 0; x + 8 <= source.width(); x += 8) {
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int dy = 0; dy < 8; ++dy) {
                for (int dx = 0; dx < 8; ++dx) {
                    const QRgb a = shown.pixel(x + dx, y + dy);
                    const QRgb b = source.pixel(x + dx, y + dy);
                    red += qRed(a) - qRed(b);
                    green += qGreen(a) - qGreen(b);
                    blue += qBlue(a) - qBlue(b);
                }
            }
            // Signed differences are summed before the absolute value, so a dither's errors above
            // and below the true colour cancel inside a block; dividing by 64 gives that block's
            // mean error for each channel.
            sum += (std::abs(red) + std::abs(green) + std::abs(blue)) / 64.0;
            // Each block adds three channels, so for 256 × 192 the divisor is 32 × 24 × 3 = 2304.
            blocks += 3;
        }
    }
    return sum / blocks;
}

} // namespace

// Checks the exported bytes, the C header's macros, ordered dithering and preset text, each
// writing its files into the one temporary folder.
class TestPixelLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test writes its output into this folder, so there is nothing to run if it could not be
    // made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // For 16 bits orange is 31 << 11 | 32 << 5 | 8 = 0xFC08 and blue 0x001F; the bgr rows swap the
    // outer fields, giving 0x441F and 0xF800, and "le" reverses the two bytes of each pixel.
    void goldenBytesOfTwoPixels_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("byteOrder"); // "" for the terminal's
        QTest::addColumn<QString>("channelOrder");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("16 terminal's order") << 16 << ""
                                             << "rgb" << Hex("FC 08 00 1F");
        QTest::newRow("16 be rgb") << 16 << "be"
                                   << "rgb" << Hex("FC 08 00 1F");
        QTest::newRow("16 le rgb") << 16 << "le"
                                   << "rgb" << Hex("08 FC 1F 00");
        QTest::newRow("16 be bgr") << 16 << "be"
                                   << "bgr" << Hex("44 1F F8 00");
        QTest::newRow("16 le bgr") << 16 << "le"
                                   << "bgr" << Hex("1F 44 00 F8");
        // At 24 bits the terminal's order is low byte first with rgb, the same bytes as "le rgb"
        // and "be bgr"; "be rgb" and "le bgr" likewise share one sequence.
        QTest::newRow("24 terminal's order") << 24 << ""
                                             << "rgb" << Hex("42 82 FF FF 00 00");
        QTest::newRow("24 be rgb") << 24 << "be"
                                   << "rgb" << Hex("FF 82 42 00 00 FF");
        QTest::newRow("24 le rgb") << 24 << "le"
                                   << "rgb" << Hex("42 82 FF FF 00 00");
        QTest::newRow("24 be bgr") << 24 << "be"
                                   << "bgr" << Hex("42 82 FF FF 00 00");
        QTest::newRow("24 le bgr") << 24 << "le"
                                   << "bgr" << Hex("FF 82 42 00 00 FF");
    }

    void goldenBytesOfTwoPixels() {
        QFETCH(int, bits);
        QFETCH(QString, byteOrder);
        QFETCH(QString, channelOrder);
        QFETCH(QByteArray, bytes);
        // 16 bits uses Qt's 5-6-5 format and every other depth 8-8-8, for both the picture and the
        // export.
        const QImage::Format format = bits == 16 ? QImage::Format_RGB16 : QImage::Format_BGR888;
        CFittedPicture picture = TwoPixels(format);
        // Every row writes the same file name, so each export replaces the bytes of the row
        // before.
        const QString path = m_dir.filePath(QStringLiteral("two.bin"));
        QString reason;
        QVERIFY2(ExportPicture(picture, format, path, &reason, Layout(byteOrder, channelOrder)), qPrintable(reason));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing spaced hex text makes a failure print the bytes readably.
        QCOMPARE(file.readAll().toHex(' '), bytes.toHex(' '));
    }

    void headerMacrosAgreeWithTheFirstPixel_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("byteOrder");
        QTest::addColumn<QString>("channelOrder");
        QTest::addColumn<QString>("comment");
        // Orange's levels are 31 32 8 at 5-6-5 and 255 130 66 at 8-8-8, whatever the order, since
        // the C program below undoes the order through the macros.
        QTest::addColumn<QString>("firstPixel"); // width height bits red green blue, in the depth's levels
        QTest::newRow("16 terminal's order") << 16 << ""
                                             << "rgb"
                                             << "RGB 5-6-5, each pixel high byte first"
                                             << "2 1 16 31 32 8";
        QTest::newRow("16 le bgr") << 16 << "le"
                                   << "bgr"
                                   << "BGR 5-6-5, each pixel low byte first"
                                   << "2 1 16 31 32 8";
        QTest::newRow("24 terminal's order") << 24 << ""
                                             << "rgb"
                                             << "RGB 8-8-8, each pixel low byte first (blue, green, red)"
                                             << "2 1 24 255 130 66";
        QTest::newRow("24 be rgb") << 24 << "be"
                                   << "rgb"
                                   << "RGB 8-8-8, each pixel high byte first (red, green, blue)"
                                   << "2 1 24 255 130 66";
        // This row checks only the channel part of the comment.
        QTest::newRow("24 be bgr") << 24 << "be"
                                   << "bgr"
                                   << "(blue, green, red)"
                                   << "2 1 24 255 130 66";
    }

    void headerMacrosAgreeWithTheFirstPixel() {
        QFETCH(int, bits);
        QFETCH(QString, byteOrder);
        QFETCH(QString, channelOrder);
        QFETCH(QString, comment);
        QFETCH(QString, firstPixel);
        const QImage::Format format = bits == 16 ? QImage::Format_RGB16 : QImage::Format_BGR888;
        CFittedPicture picture = TwoPixels(format);
        QString reason;
        const QString header = m_dir.filePath(QStringLiteral("pic.h"));
        // The picture is exported to pic.h, the name the C program below includes.
        QVERIFY2(ExportPicture(picture, format, header, &reason, Layout(byteOrder, channelOrder)), qPrintable(reason));
        QFile text(header);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString content = QString::fromLatin1(text.readAll());
        // The order must be stated on the header's first line; a failure prints the header's first
        // 300 characters.
        QVERIFY2(content.section('\n', 0, 0).contains(comment), qPrintable(content.left(300)));

        // Reads the first pixel back the way firmware would: only through the macros.
        const QString program = m_dir.filePath(QStringLiteral("first.c"));
        QFile source(program);
        QVERIFY(source.open(QIODevice::WriteOnly));
        // With PIC_BYTE_ORDER 4321 the bytes are read high first, else in reverse;
        // PIC_CHANNEL_ORDER 1 puts red in the top field. For "16 le bgr" the bytes 1F 44 give
        // 0x441F, so top 8, mid 32, low 31, printed as 31 32 8. The exit status is nonzero when
        // PIC_BITS_PER_PIXEL differs from PIC_BITS.
        source.write("#include <stdio.h>\n#include \"pic.h\"\n"
                     "int main(void) {\n"
                     "    const int n = PIC_BITS / 8;\n"
                     "    unsigned value = 0, top, mid, low;\n"
                     "    for (int i = 0; i < n; ++i) {\n"
                     "        value = value << 8 | pic[PIC_BYTE_ORDER == 4321 ? i : n - 1 - i];\n"
                     "    }\n"
                     "    if (PIC_BITS == 16) { top = value >> 11; mid = (value >> 5) & 63; low = value & 31; }\n"
                     "    else { top = value >> 16; mid = (value >> 8) & 255; low = value & 255; }\n"
                     "    printf(\"%d %d %d %u %u %u\", PIC_WIDTH, PIC_HEIGHT, PIC_BITS,\n"
                     "           PIC_CHANNEL_ORDER == 1 ? top : low, mid, PIC_CHANNEL_ORDER == 1 ? low : top);\n"
                     "    return PIC_BITS_PER_PIXEL == PIC_BITS ? 0 : 1;\n}\n");
        source.close();
        QString error;
        const std::optional<QByteArray> printed = CompileAndRunC(program, error);
        // No output and no error text means no compiler was found, so the row is skipped; a
        // failure that does carry error text fails the row.
        if (!printed && error.isEmpty()) {
            QSKIP("no C compiler");
        }
        QVERIFY2(printed, qPrintable(error));
        QCOMPARE(QString::fromLatin1(*printed), firstPixel);
    }

    void orderedDitheringIsRepeatableAndCloser() {
        const QString path = m_dir.filePath(QStringLiteral("gradient.png"));
        // The gradient goes through a PNG file, so the fit reads it the same way it reads any
        // picture.
        QVERIFY(DitherGradient(256, 192).save(path));
        PictureFit fit{256, 192, QImage::Format_RGB16, kNoBackground, true};
        fit.dither = DitherKind::Ordered;
        auto first = LoadFittedPicture(path, fit);
        auto second = LoadFittedPicture(path, fit);
        QVERIFY(first && second);
        // Two loads of the same file must give the same bytes, as the ordered pattern has no
        // random part.
        QCOMPARE(*GetPictureBytes(*first, QImage::Format_RGB16), *GetPictureBytes(*second, QImage::Format_RGB16));
        // Loading at the picture's own size must give just what ordered dithering gives when
        // applied directly.
        QCOMPARE(first->image, OrderedDitherTo565(DitherGradient(256, 192)));

        const QImage source = DitherGradient(256, 192);
        // The baseline is Qt's own conversion to 5-6-5 with default flags, measured by the same
        // block error.
        const double plain = MeanError(source.convertToFormat(QImage::Format_RGB16), source);
        const double ordered = MeanError(first->image, source);
        QVERIFY2(ordered < plain, qPrintable(QStringLiteral("ordered %1, plain %2").arg(ordered).arg(plain)));
    }

    // One row keeps every default and the other changes each preset field, so each field's stored
    // form is written and read back at least once.
    void presetsSurviveTheirStoredForm_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << PresetText(PicturePreset{});
        PicturePreset all;
        all.keepAspect = false;
        all.background = 0x00336699;
        all.dither = DitherKind::Ordered;
        all.applyOrientation = false;
        all.layout.byteOrder = PixelByteOrder::LowFirst;
        all.layout.channelOrder = PixelChannelOrder::Bgr;
        all.format = PictureExportKind::CHeader;
        QTest::newRow("every option changed") << PresetText(all);
    }

    void presetsSurviveTheirStoredForm() {
        QFETCH(QString, text);
        const std::optional<PicturePreset> preset = PresetFromText(text);
        QVERIFY(preset);
        // Reading the text and writing it again must give the very same text.
        QCOMPARE(PresetText(*preset), text);
        // This runs after the round trip, since replace() changes the fetched text: an unknown
        // format value followed by an unknown key must reject the whole text rather than read part
        // of it.
        QVERIFY(!PresetFromText(text.replace(QStringLiteral("format="), QStringLiteral("format=gif;x="))));
        // An unknown value for a known key is rejected too.
        QVERIFY(!PresetFromText(QStringLiteral("dither=sometimes")));
    }

private:
    // Created when the test object is built and removed with it, together with every file the
    // tests wrote.
    QTemporaryDir m_dir;
};

// Builds the application object the tests need and runs every slot in order.
QTEST_MAIN(TestPixelLayout)
#include "test_pixel_layout.moc"

// The picture workshop: dithering into 5-6-5, upright photos, and exporting what
// the terminal would receive.
#include "TestSupport.h"

#include "pictures/AppImage.h"
#include "pictures/Dither.h"
#include "pictures/FittedPicture.h"
#include "pictures/PictureExport.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the picture workshop: dithering into 5-6-5 (DitherTo565 and the dither choice in
// PictureFit), turning JPEGs upright from their EXIF orientation, and ExportPicture writing .bin,
// .png and C header files. Helpers build synthetic sources: a gradient whose blue 5 bits cannot
// hold, full-intensity colour bars, a wide red-and-blue photo, and a JPEG with a hand-built EXIF
// block. MeanError judges colour by 4 x 4 block averages, and IsRed and IsBlue allow for lossy
// decoding. Each test writes its input into m_dir, loads it through LoadFittedPicture, and
// compares pixels or bytes against a plain, undithered load or a known byte string.
constexpr quint32 kBlack = 0x00000000;

// 8-bit values that 5-6-5 holds exactly.
int Level5(int level) {
    // Copies the top bits into the freed low bits so 0 maps to 0 and 31 to 255; for example 10
    // gives 80 | 2 = 82.
    return (level << 3) | (level >> 2);
}
int Level6(int level) {
    // Same idea for 6 bits: 33 gives 132 | 2 = 134, and 63 gives 255.
    return (level << 2) | (level >> 4);
}

// Red across, green down, and a blue that 5 bits cannot hold, so no pixel is exact.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blue 100 is not exact: 100 >> 3 is 12 and Level5(12) is 99.
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 100));
        }
    }
    return image;
}

// Eight full-intensity colour bars.
QImage ColourBars(int width, int height) {
    static const QRgb kBars[] = {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(0, 255, 0),
                                 qRgb(255, 0, 255),   qRgb(255, 0, 0),   qRgb(0, 0, 255),   qRgb(0, 0, 0)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // x * 8 / width picks the bar, 0 to 7; every channel is 0 or 255, which 5-6-5 holds
            // exactly.
            image.setPixel(x, y, kBars[x * 8 / width]);
        }
    }
    return image;
}

// How far a channel (its bit shift in a QRgb: 16 red, 8 green, 0 blue) is from the
// source as the eye sees it: the mean difference of the averages of 4 x 4 blocks.
double MeanError(const QImage& result, const QImage& source, int shift) {
    const QImage shown = result.convertToFormat(QImage::Format_RGB32);
    const auto channel = [shift](QRgb pixel) { return int((pixel >> shift) & 0xFF); };
    double sum = 0;
    int blocks = 0;
    for (int y = 0; y + 4 <= source.height(); y += 4) {
        for (int x = 0; x + 4 <= source.width(); x += 4) {
            int difference = 0;
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    // Differences are summed with their signs inside the block, so dither noise
                    // that averages out counts little while banding, which errs one way across a
                    // block, counts fully.
                    difference += channel(shown.pixel(x + dx, y + dy)) - channel(source.pixel(x + dx, y + dy));
                }
            }
            // Blocks cut off at the right or bottom edge are skipped.
            sum += std::abs(difference) / 16.0;
            ++blocks;
        }
    }
    return sum / blocks;
}

// A JPEG whose EXIF data says how to turn it upright (1 = as stored, 6 = a quarter turn clockwise).
QByteArray JpegWithOrientation(const QImage& image, quint16 orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, tag 0x0112 SHORT.
    QByteArray exif = QByteArray("Exif\0\0", 6) + Hex("4D 4D 00 2A 00 00 00 08 00 01 01 12 00 03 00 00 00 01");
    exif += char(orientation >> 8);
    exif += char(orientation & 0xFF);
    // Two bytes pad the SHORT to the entry's 4-byte value field, then four zero bytes end the IFD
    // chain.
    exif += Hex("00 00 00 00 00 00");
    QByteArray segment = Hex("FF E1");
    // A JPEG segment length counts its own two length bytes but not the marker.
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    // The APP1 segment goes straight after the 2-byte start-of-image marker.
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

// Stored as a wide picture, red on the left and blue on the right.
QImage RedLeftBlueRight(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // With orientation 6 a clockwise quarter turn brings the left edge to the top, so the upright
    // picture is red above blue.
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return image;
}

bool IsRed(QColor c) {
    // Loose thresholds, since JPEG and 5-6-5 shift colours a little.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}
bool IsBlue(QColor c) {
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

} // namespace

// Lets a QTest data column hold DitherKind values.
Q_DECLARE_METATYPE(DitherKind)

class TestPictureWorkshop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ditheringBringsGradientsCloser();
    void exactColoursAreNeverDithered_data();
    void exactColoursAreNeverDithered();
    void ditheringLeavesOther24BitBytesAlone();
    void photoTurnedUpright_data();
    void photoTurnedUpright();
    void exportedBytesAreWhatTheTerminalReceives();
    void exportedHeaderCompilesToTheSameBytes();

private:
    QString Write(const QString& name, const QByteArray& content);

    QTemporaryDir m_dir;
    CAppImage m_appImage;
};

void TestPictureWorkshop::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_appImage.Startup());
}

QString TestPictureWorkshop::Write(const QString& name, const QByteArray& content) {
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        // qFatal ends the whole run, so callers never receive a path that was not written.
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void TestPictureWorkshop::ditheringBringsGradientsCloser() {
    const QImage source = Gradient(256, 192);
    // The undithered conversion is the baseline the dithered result must beat on every channel.
    const QImage plain = source.convertToFormat(QImage::Format_RGB16);
    const QImage dithered = DitherTo565(source);

    QCOMPARE(dithered.format(), QImage::Format_RGB16);
    QCOMPARE(dithered.size(), source.size());
    // Shifts 16, 8 and 0 select red, green and blue in a QRgb.
    for (const int channel : {16, 8, 0}) {
        QVERIFY2(MeanError(dithered, source, channel) < MeanError(plain, source, channel),
                 qPrintable(QStringLiteral("dithered %1, plain %2")
                                .arg(MeanError(dithered, source, channel))
                                .arg(MeanError(plain, source, channel))));
    }
    // Banding would show as blocks of one colour; diffusion leaves none.
    for (int y = 0; y + 4 <= dithered.height(); y += 4) {
        for (int x = 0; x + 4 <= dithered.width(); x += 4) {
            bool flat = true;
            // Raw 16-bit words are compared, so a block counts as flat only if all 16 pixels share
            // the exact 5-6-5 value.
            const quint16 first = reinterpret_cast<const quint16*>(dithered.constScanLine(y))[x];
            for (int dy = 0; dy < 4 && flat; ++dy) {
                const auto* row = reinterpret_cast<const quint16*>(dithered.constScanLine(y + dy));
                for (int dx = 0; dx < 4 && flat; ++dx) {
                    flat = row[x + dx] == first;
                }
            }
            QVERIFY2(!flat, qPrintable(QStringLiteral("flat 4 x 4 block at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestPictureWorkshop::exactColoursAreNeverDithered_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<DitherKind>("kind");
    QImage flat(320, 240, QImage::Format_RGB32);
    // Each channel is the expansion of a 5- or 6-bit level, so every pixel is exact and dithering
    // must leave all of them alone.
    flat.fill(qRgb(Level5(10), Level6(33), Level5(20)));
    // Bars beside a gradient: the gradient's error must not spill into them.
    QImage mixed = Gradient(320, 240);
    const QImage bars = ColourBars(160, 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 160; ++x) {
            // The left half keeps the gradient; the right half becomes the bars.
            mixed.setPixel(160 + x, y, bars.pixel(x, y));
        }
    }
    // Each of the three sources runs once per DitherKind, six rows in all.
    for (const auto& [kind, name] :
         {std::pair(DitherKind::Diffusion, "diffusion"), std::pair(DitherKind::Ordered, "ordered")}) {
        QTest::addRow("colour bars, %s", name) << ColourBars(320, 240) << kind;
        QTest::addRow("flat 5-6-5 colour, %s", name) << flat << kind;
        QTest::addRow("bars beside a gradient, %s", name) << mixed << kind;
    }
}

void TestPictureWorkshop::exactColoursAreNeverDithered() {
    QFETCH(QImage, source);
    QFETCH(DitherKind, kind);
    const QString path = m_dir.filePath(QStringLiteral("exact.png"));
    QVERIFY(source.save(path));
    PictureFit fit{320, 240, QImage::Format_RGB16, kBlack, true};
    // The first load uses the dither setting PictureFit starts with; the second sets the kind
    // under test.
    auto plain = LoadFittedPicture(path, fit);
    fit.dither = kind;
    auto dithered = LoadFittedPicture(path, fit);
    QVERIFY(plain && dithered);

    const QByteArray plainBytes = *GetPictureBytes(*plain, QImage::Format_RGB16);
    const QByteArray ditheredBytes = *GetPictureBytes(*dithered, QImage::Format_RGB16);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const QRgb colour = source.pixel(x, y);
            // Shifting down to 5 or 6 bits and expanding back gives the same value only when 5-6-5
            // holds the channel exactly.
            const bool exact = Level5(qRed(colour) >> 3) == qRed(colour) &&
                               Level6(qGreen(colour) >> 2) == qGreen(colour) &&
                               Level5(qBlue(colour) >> 3) == qBlue(colour);
            if (exact) {
                // Source and target are both 320 x 240, so no scaling happens, and the byte image
                // packs rows with 2 bytes a pixel.
                const qsizetype at = (qsizetype(y) * 320 + x) * 2;
                QVERIFY2(ditheredBytes.mid(at, 2) == plainBytes.mid(at, 2),
                         qPrintable(QStringLiteral("pixel %1, %2 changed").arg(x).arg(y)));
            }
        }
    }
}

void TestPictureWorkshop::ditheringLeavesOther24BitBytesAlone() {
    const QString path = m_dir.filePath(QStringLiteral("gradient.png"));
    QVERIFY(Gradient(64, 48).save(path));
    PictureFit fit{64, 48, QImage::Format_BGR888, kBlack, true};
    auto plain = LoadFittedPicture(path, fit);
    fit.dither = DitherKind::Diffusion;
    auto dithered = LoadFittedPicture(path, fit);
    QVERIFY(plain && dithered);
    // Dithering is requested with a 24-bit target, yet the bytes must match the plain load
    // exactly.
    QCOMPARE(*GetPictureBytes(*dithered, QImage::Format_BGR888), *GetPictureBytes(*plain, QImage::Format_BGR888));
}

void TestPictureWorkshop::photoTurnedUpright_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("applyOrientation");
    QTest::addColumn<int>("allocationLimitMiB");
    // Upright the photo is tall: red on top, blue below, drawn 120 x 240 in the middle.
    QTest::newRow("small photo turned upright") << QSize(80, 40) << true << 0;
    // 2400 x 1200 at 4 bytes a pixel is 11,520,000 bytes, over the 8 MiB limit, so only a reduced
    // decode can load it.
    QTest::newRow("large photo decoded small and turned upright") << QSize(2400, 1200) << true << 8;
    // With orientation ignored, the wide picture fills 320 x 160 from y 40, red on the left.
    QTest::newRow("pixels as stored") << QSize(2400, 1200) << false << 0;
}

void TestPictureWorkshop::photoTurnedUpright() {
    QFETCH(QSize, stored);
    QFETCH(bool, applyOrientation);
    QFETCH(int, allocationLimitMiB);
    const QString path = Write(QStringLiteral("rotated.jpg"),
                               JpegWithOrientation(RedLeftBlueRight(stored.width(), stored.height()), 6));
    PictureFit fit{320, 240, QImage::Format_RGB16, kBlack, true};
    fit.applyOrientation = applyOrientation;

    // A limit below the whole photo's size proves that it was decoded at reduced size.
    const int limit = QImageReader::allocationLimit();
    if (allocationLimitMiB > 0) {
        QImageReader::setAllocationLimit(allocationLimitMiB);
    }
    const auto picture = LoadFittedPicture(path, fit);
    QImageReader::setAllocationLimit(limit);

    QVERIFY(picture);
    const QImage& image = picture->image;
    if (applyOrientation) {
        // The upright size is the stored size with width and height swapped.
        const QRect drawn = DrawingRect(stored.transposed(), QSize(320, 240), true);
        QVERIFY(IsRed(image.pixelColor(drawn.center().x(), drawn.top() + drawn.height() / 4)));
        QVERIFY(IsBlue(image.pixelColor(drawn.center().x(), drawn.bottom() - drawn.height() / 4)));
        // The background is kBlack, so a pixel just left of the picture must be black.
        QCOMPARE(image.pixelColor(drawn.left() - 1, drawn.center().y()), QColor(Qt::black));
    } else {
        QVERIFY(IsRed(image.pixelColor(80, 120)));
        QVERIFY(IsBlue(image.pixelColor(240, 120)));
    }
}

void TestPictureWorkshop::exportedBytesAreWhatTheTerminalReceives() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(2, 0, Qt::blue);
    CFittedPicture picture{image.convertToFormat(QImage::Format_RGB16)};
    const QString bin = m_dir.filePath(QStringLiteral("rgb.bin"));
    const QString png = m_dir.filePath(QStringLiteral("rgb.png"));
    QString reason;

    QVERIFY2(ExportPicture(picture, QImage::Format_RGB16, bin, &reason), qPrintable(reason));
    QFile file(bin);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The .bin file stores each 5-6-5 pixel high byte first: red F8 00, green 07 E0, blue 00 1F,
    // then three black pixels.
    QCOMPARE(file.readAll(), Hex("F8 00 07 E0 00 1F 00 00 00 00 00 00"));

    QVERIFY2(ExportPicture(picture, QImage::Format_RGB16, png, &reason), qPrintable(reason));
    // The PNG export must read back to the very same 5-6-5 image.
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB16), picture.image);

    QVERIFY(!ExportPicture(picture, QImage::Format_RGB16, m_dir.filePath(QStringLiteral("rgb.txt")), &reason));
    // An unknown extension is refused, and the reason names .bin as an accepted choice.
    QVERIFY(reason.contains(QStringLiteral(".bin")));
    reason.clear();
    QVERIFY(!ExportPicture(picture, QImage::Format_RGB16, m_dir.filePath(QStringLiteral("no-folder/rgb.bin")), &reason));
    // A folder that does not exist makes the write fail, and a reason must still be given.
    QVERIFY2(!reason.isEmpty(), "the system's reason is passed on");
}

void TestPictureWorkshop::exportedHeaderCompilesToTheSameBytes() {
    QVERIFY(Gradient(40, 30).save(m_dir.filePath(QStringLiteral("g.png"))));
    // Both sides are 40 x 30, so the header's array covers the picture unscaled.
    auto picture = LoadFittedPicture(m_dir.filePath(QStringLiteral("g.png")), {40, 30, QImage::Format_RGB16, kBlack, true});
    QVERIFY(picture);
    const QString header = m_dir.filePath(QStringLiteral("2nd-logo.h"));
    const QString bin = m_dir.filePath(QStringLiteral("2nd-logo.bin"));
    QString reason;
    QVERIFY2(ExportPicture(*picture, QImage::Format_RGB16, header, &reason), qPrintable(reason));
    QVERIFY2(ExportPicture(*picture, QImage::Format_RGB16, bin, &reason), qPrintable(reason));

    // A program that writes the array to stdout after checking the size macros.
    const QString program = Write(QStringLiteral("dump.c"),
                                  "#include <stdio.h>\n#include \"2nd-logo.h\"\n"
                                  "_Static_assert(_2ND_LOGO_WIDTH == 40 && _2ND_LOGO_HEIGHT == 30, \"size\");\n"
                                  "_Static_assert(_2ND_LOGO_BITS_PER_PIXEL == 16, \"format\");\n"
                                  "int main(void) { fwrite(_2nd_logo, 1, sizeof _2nd_logo, stdout); return 0; }\n");
    QString error;
    const std::optional<QByteArray> dumped = CompileAndRunC(program, error);
    // No result with an empty error is taken to mean no compiler is available, which skips the
    // test instead of failing it.
    if (!dumped && error.isEmpty()) {
        QSKIP("no C compiler");
    }
    QVERIFY2(dumped, qPrintable(error));
    QFile file(bin);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The array the header defines must hold exactly the bytes of the .bin export.
    QCOMPARE(*dumped, file.readAll());
}

// Generates main(), which runs every private slot of TestPictureWorkshop in order.
QTEST_MAIN(TestPictureWorkshop)
#include "test_picture_workshop.moc"

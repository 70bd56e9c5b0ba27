// Large pictures open and fit: 16-bit PNGs take 8 bytes a pixel when decoded.
#include "pictures/AppImage.h"
#include "pictures/FittedPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <vector>

namespace {

// Builds 16-bit RGB PNGs too large to hold whole (9000 x 8000 decodes to 9000 * 8000 * 8 =
// 576,000,000 bytes) and checks that LoadFittedPicture shrinks each onto an 800 x 480 5-6-5 screen
// with the red and blue halves and the black margin in place. WriteChunk frames a PNG chunk as a
// big-endian length, the four-letter type, the data and a CRC-32 taken over the type and data
// only. WriteHalvesPng16 streams identical rows through zlib, so the test holds one row and one
// output buffer at a time. The file is removed before the checks, so a failed check leaves nothing
// behind.
void WriteChunk(QFile& file, const char* type, const QByteArray& data) {
    QByteArray chunk(4, 0);
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += QByteArray(type, 4) + data;
    QByteArray crc(4, 0);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4))),
                 crc.data());
    file.write(chunk + crc);
}

// A 16-bit RGB PNG, red on the left half and blue on the right, written row by
// row so the test never holds the whole picture.
bool WriteHalvesPng16(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The fixed eight-byte signature every PNG file starts with.
    file.write("\x89PNG\r\n\x1a\n", 8);
    // The last three header bytes (compression, filter method, interlace) stay zero: deflate,
    // standard filtering, no interlacing.
    QByteArray header(13, 0);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 16; // bits per channel
    header[9] = 2;  // RGB
    WriteChunk(file, "IHDR", header);

    // Every row is the same, so one buffer is built once and fed to deflate height times; for
    // width 9000 it is 1 + 54000 bytes.
    std::vector<Bytef> row(1 + size_t(width) * 6, 0); // filter 0, then R G B of 16 bits each
    for (int x = 0; x < width; ++x) {
        Bytef* pixel = row.data() + 1 + size_t(x) * 6;
        // Offset 0 is red's high byte and 4 is blue's; setting both bytes of that channel gives
        // 0xFFFF, full intensity.
        const int channel = x < width / 2 ? 0 : 4;
        pixel[channel] = 0xFF;
        pixel[channel + 1] = 0xFF;
    }
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::vector<Bytef> out(1 << 20);
    // The extra pass at y == height gives no input and asks for Z_FINISH, so deflate flushes what
    // it still holds and closes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        // A full output buffer means deflate may have more to give for the same input, so the loop
        // drains until space is left over; each piece becomes its own IDAT chunk, and decoders
        // join them in order.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = out.size() - stream.avail_out;
            if (produced > 0) {
                WriteChunk(file, "IDAT", QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(produced)));
            }
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    WriteChunk(file, "IEND", QByteArray());
    // Failed writes are not checked one by one; they surface here through the device's error
    // state.
    return file.error() == QFileDevice::NoError;
}

} // namespace

class TestLargePictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sixteenBitPngsOpenAndFit_data();
    void sixteenBitPngsOpenAndFit();

private:
    QTemporaryDir m_dir;
    CAppImage m_appImage;
};

void TestLargePictures::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_appImage.Startup());
}

void TestLargePictures::sixteenBitPngsOpenAndFit_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("9000 x 8000") << QSize(9000, 8000);
    QTest::newRow("6000 x 6000") << QSize(6000, 6000);
}

void TestLargePictures::sixteenBitPngsOpenAndFit() {
    QFETCH(QSize, size);
    const QString path = m_dir.filePath(QStringLiteral("large.png"));
    QVERIFY(WriteHalvesPng16(path, size.width(), size.height()));

    QString error;
    // The target is 800 x 480 in 5-6-5 on a black background, keeping the aspect ratio.
    const auto picture = LoadFittedPicture(path, {800, 480, QImage::Format_RGB16, 0x00000000, true}, &error);
    QFile::remove(path);

    QVERIFY2(picture, qPrintable(error));
    QCOMPARE(picture->image.size(), QSize(800, 480));
    // Height limits both cases: 9000 x 8000 becomes 540 x 480 from x 130, and 6000 x 6000 becomes
    // 480 x 480 from x 160.
    const QRect drawn = DrawingRect(size, QSize(800, 480), true);
    QCOMPARE(picture->image.pixelColor(drawn.left() + drawn.width() / 4, 240), QColor(Qt::red));
    QCOMPARE(picture->image.pixelColor(drawn.right() - drawn.width() / 4, 240), QColor(Qt::blue));
    // One pixel left of the picture lies in the margin, which must show the background.
    QCOMPARE(picture->image.pixelColor(drawn.left() - 1, 240), QColor(Qt::black));
}

QTEST_MAIN(TestLargePictures)
#include "test_large_pictures.moc"

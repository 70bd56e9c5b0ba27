// Picture fitting and conversion: geometry, background, transparency, pass-through,
// the byte image, reduced JPEG decoding, bad files, and which files are pictures.
#include "TestSupport.h"

#include "link/DevCommands.h"
#include "pictures/AppImage.h"
#include "pictures/DecodeBudget.h"
#include "pictures/FittedPicture.h"
#include "pictures/PictureTransfer.h"

#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Checks how pictures are fitted to a terminal and turned into bytes: DrawingRect geometry
// including extreme sizes, background and transparency, exact pass-through, the packed byte image
// and its byte order on the link, reduced JPEG decoding, how bad files fail, which file names
// count as pictures, the open-file filter text, and the decode memory budget shared across
// threads. Helpers make solid and photo-like images, a PNG whose header lies about its size, and a
// per-channel mean difference. SilentPeerLink joins a CDevLink to a ScriptedPeer that answers
// expected writes. initTestCase runs first and checks the temporary folder and CAppImage start-up.
constexpr quint32 kBlue = 0x00FF0000; // 0x00BBGGRR
constexpr quint32 kRed = 0x000000FF;

QImage Solid(int width, int height, QColor color, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// A smooth picture with some detail, like a photo.
QImage PhotoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(30, 90, 200));
    sky.setColorAt(1, QColor(240, 200, 120));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 12; ++i) {
        // Twelve blobs on a 4 x 3 grid, each of radius height / 6 and a hue 30 degrees on from the
        // last.
        QRadialGradient blob(QPointF(width * (i % 4 + 0.5) / 4, height * (i / 4 + 0.5) / 3), height / 6.0);
        blob.setColorAt(0, QColor::fromHsv(i * 30, 200, 230));
        blob.setColorAt(1, Qt::transparent);
        painter.setBrush(blob);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(blob.center(), height / 6.0, height / 6.0);
    }
    return image;
}

// The reflected CRC-32 PNG uses, computed bit by bit.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only on a 1 bit.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// A valid small PNG whose header then claims width x height pixels.
QByteArray PngDeclaring(quint32 width, quint32 height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Solid(4, 4, Qt::red).save(&buffer, "PNG");
    // "IHDR" sits at byte 12, after the 8-byte signature and the 4-byte length; width follows at
    // 16 and height at 20.
    constexpr int kIhdrType = 12; // signature (8), length (4)
    qToBigEndian(width, png.data() + kIhdrType + 4);
    qToBigEndian(height, png.data() + kIhdrType + 8);
    // The CRC covers the 4 type bytes and 13 data bytes, from offset 12 to 28, and is written at
    // 29; without it a decoder would reject the chunk instead of believing the size.
    qToBigEndian(Crc32(png.mid(kIhdrType, 4 + 13)), png.data() + kIhdrType + 4 + 13);
    return png;
}

// Mean absolute difference of one channel between two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b, int (*channel)(QRgb)) {
    // Both images must have one size; the loops run over the first one's size.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(channel(p[col]) - channel(q[col]));
        }
    }
    return sum / (double(x.width()) * x.height());
}

// Members are built in declaration order and destroyed in reverse, so sink and peer outlive the
// link that points at the sink.
class SilentPeerLink {
public:
    SilentPeerLink() {
        link.SetTrafficSink(&sink);
        link.SetReadAttempts(5);
        link.SetPollInterval(20);
    }
    ScriptedPeer peer;
    RecordingSink sink;
    CDevLink link;
};

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodesTakeTurnsWithinTheBudget();
    void loadsOnManyThreadsStayWithinTheBudget();
    void drawingRect_data();
    void drawingRect();
    void drawingRectAtExtremeSizes_data();
    void drawingRectAtExtremeSizes();
    void composedOnBackground();
    void stretchedWithoutAspect();
    void transparencyShowsTheBackground();
    void samePicturePassesThroughPixelForPixel();
    void withoutTerminalInformationKeepsItsOwnSize();
    void byteImageRows_data();
    void byteImageRows();
    void primaryColoursReachTheTerminalHighByteFirst();
    void largeJpegDecodedSmallLooksTheSame();
    void misnamedFilesAreReadByContent_data();
    void misnamedFilesAreReadByContent();
    void badFilesFailToOpen_data();
    void badFilesFailToOpen();
    void sendReportsWithThePath();
    void pictureFiles_data();
    void pictureFiles();
    void filterText();

private:
    QString Save(const QImage& image, const QString& name, const char* format = nullptr, int quality = -1);

    QTemporaryDir m_dir;
    CAppImage m_appImage;
};

void TestPictures::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_appImage.Startup());
}

QString TestPictures::Save(const QImage& image, const QString& name, const char* format, int quality) {
    const QString path = m_dir.filePath(name);
    if (!image.save(path, format, quality)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void TestPictures::drawingRect_data() {
    QTest::addColumn<QSize>("source");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QRect>("drawn");
    // (320 - 100) / 2 = 110 and (240 - 50) / 2 = 95; a picture smaller than the screen is not
    // enlarged.
    QTest::newRow("small picture at its own size, centred") << QSize(100, 50) << true << QRect(110, 95, 100, 50);
    // (320 - 101) / 2 = 109 and (240 - 51) / 2 = 94.
    QTest::newRow("odd margins round toward zero") << QSize(101, 51) << true << QRect(109, 94, 101, 51);
    QTest::newRow("landscape fills the screen") << QSize(640, 480) << true << QRect(0, 0, 320, 240);
    // Height limits: 480 * 240 / 640 = 180 wide, from (320 - 180) / 2 = 70.
    QTest::newRow("portrait narrowed until it fits") << QSize(480, 640) << true << QRect(70, 0, 180, 240);
    // Width limits: 100 * 320 / 1000 = 32 high, from (240 - 32) / 2 = 104.
    QTest::newRow("wide banner") << QSize(1000, 100) << true << QRect(0, 104, 320, 32);
    QTest::newRow("stretched without aspect") << QSize(100, 50) << false << QRect(0, 0, 320, 240);
}

void TestPictures::drawingRect() {
    QFETCH(QSize, source);
    QFETCH(bool, keepAspect);
    QFETCH(QRect, drawn);
    QCOMPARE(DrawingRect(source, QSize(320, 240), keepAspect), drawn);
}

void TestPictures::drawingRectAtExtremeSizes_data() {
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("portrait on the widest screen an int holds")
        << QSize(240, 320) << QSize(INT_MAX, 1) << QRect((INT_MAX - 1) / 2, 0, 1, 1);
    QTest::newRow("landscape on the tallest screen an int holds")
        << QSize(320, 240) << QSize(1, INT_MAX) << QRect(0, INT_MAX / 2, 1, 0);
    QTest::newRow("sliver taller than the screen by far")
        << QSize(1, 1 << 26) << QSize(4096, 4096) << QRect(2048, 2048, 0, 0);
    QTest::newRow("largest source on the largest screen")
        << QSize(INT_MAX, INT_MAX) << QSize(4096, 4096) << QRect(0, 0, 4096, 4096);
    // A zero target gives a null rectangle.
    QTest::newRow("no screen") << QSize(320, 240) << QSize(0, 0) << QRect();
}

// Sizes no picture and no accepted terminal has still give a rectangle inside the
// target at once: no overflow, and no count down from a huge width.
void TestPictures::drawingRectAtExtremeSizes() {
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(QRect, drawn);
    QCOMPARE(DrawingRect(source, target, true), drawn);
}

void TestPictures::composedOnBackground() {
    const QString path = Save(Solid(100, 50, Qt::red), QStringLiteral("small.png"));

    const auto picture = LoadFittedPicture(path, {320, 240, QImage::Format_RGB16, kBlue, true});

    QVERIFY(picture);
    QCOMPARE(picture->image.size(), QSize(320, 240));
    QCOMPARE(picture->image.format(), QImage::Format_RGB16);
    // The 100 x 50 picture covers (110, 95) to (209, 144); the next loop checks the pixel just
    // past each edge shows the blue background.
    QCOMPARE(picture->image.pixelColor(110, 95), QColor(Qt::red));
    QCOMPARE(picture->image.pixelColor(209, 144), QColor(Qt::red));
    for (const QPoint& outside : {QPoint(109, 95), QPoint(110, 94), QPoint(210, 144), QPoint(209, 145)}) {
        QCOMPARE(picture->image.pixelColor(outside), QColor(Qt::blue));
    }
}

void TestPictures::stretchedWithoutAspect() {
    const QString path = Save(Solid(100, 50, Qt::green), QStringLiteral("stretch.png"));

    // keepAspect is false, so all four corners must show the picture.
    const auto picture = LoadFittedPicture(path, {320, 240, QImage::Format_RGB16, kBlue, false});

    QVERIFY(picture);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(319, 239)}) {
        QCOMPARE(picture->image.pixelColor(corner), QColor(Qt::green));
    }
}

void TestPictures::transparencyShowsTheBackground() {
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y) {
        source.setPixelColor(2, y, Qt::green);
        source.setPixelColor(3, y, Qt::green);
    }
    const QString path = Save(source, QStringLiteral("alpha.png"));

    // The two left columns are fully transparent and must show the red background, with no alpha
    // left in the result.
    const auto picture = LoadFittedPicture(path, {4, 4, QImage::Format_BGR888, kRed, true});

    QVERIFY(picture);
    QVERIFY(!picture->image.hasAlphaChannel());
    QCOMPARE(picture->image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(picture->image.pixelColor(3, 3), QColor(Qt::green));
}

void TestPictures::samePicturePassesThroughPixelForPixel() {
    QImage source(32, 24, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            source.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 91) & 0xFF, (x * y * 13) & 0xFF));
        }
    }
    // BMP is lossless and the target is the source size, so the bytes must match the source
    // exactly.
    const QString path = Save(source, QStringLiteral("exact.bmp"));

    auto picture = LoadFittedPicture(path, {32, 24, QImage::Format_BGR888, kBlue, true});
    QVERIFY(picture);
    const auto bytes = GetPictureBytes(*picture, QImage::Format_BGR888);

    QVERIFY(bytes);
    QCOMPARE(bytes->size(), 32 * 24 * 3);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            // Three bytes a pixel in blue, green, red order, rows packed one after another.
            const char* at = bytes->constData() + (y * 32 + x) * 3;
            const char bgr[] = {char(qBlue(pixel)), char(qGreen(pixel)), char(qRed(pixel))};
            QCOMPARE(QByteArray(at, 3), QByteArray(bgr, 3));
        }
    }
}

void TestPictures::withoutTerminalInformationKeepsItsOwnSize() {
    const QString path = Save(Solid(7, 5, Qt::white), QStringLiteral("own.png"));
    CDevInfo info;

    // A default CDevInfo is passed; the picture must keep its own 7 x 5 size and still become
    // 5-6-5.
    const auto picture = LoadFittedPicture(path, {info.width, info.height, info.pixelFormat, kBlue, true});

    QVERIFY(picture);
    QCOMPARE(picture->image.size(), QSize(7, 5));
    QCOMPARE(picture->image.format(), QImage::Format_RGB16);
}

void TestPictures::byteImageRows_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("firstPixel");
    QTest::addColumn<int>("rowLength");
    // Green in 5-6-5 is 0x07E0, stored low byte first; 7 pixels make 14 bytes, where a QImage scan
    // line would be padded to 16.
    QTest::newRow("5-6-5, low byte first, odd width") << int(QImage::Format_RGB16) << Hex("E0 07") << 14;
    // 7 * 3 = 21 bytes a row, where a QImage scan line would be padded to 24.
    QTest::newRow("24-bit blue green red, odd width") << int(QImage::Format_BGR888) << Hex("00 FF 00") << 21;
}

void TestPictures::byteImageRows() {
    QFETCH(int, format);
    QFETCH(QByteArray, firstPixel);
    QFETCH(int, rowLength);
    QImage image = Solid(7, 3, Qt::black);
    image.setPixelColor(0, 0, Qt::green);
    image.setPixelColor(0, 2, Qt::green);
    CFittedPicture picture{image.convertToFormat(QImage::Format(format))};

    const auto bytes = GetPictureBytes(picture, QImage::Format(format));

    QVERIFY(bytes);
    QCOMPARE(bytes->size(), rowLength * 3);
    QCOMPARE(bytes->left(firstPixel.size()), firstPixel);
    QCOMPARE(bytes->mid(rowLength * 2, firstPixel.size()), firstPixel);
    // The middle row is all black, so its bytes are all zero, and rows 0 and 2 both start with the
    // green pixel.
    QCOMPARE(bytes->mid(rowLength, rowLength), QByteArray(rowLength, 0));
}

void TestPictures::primaryColoursReachTheTerminalHighByteFirst() {
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(2, 0, Qt::blue);
    CFittedPicture picture{image};
    auto bytes = GetPictureBytes(picture, QImage::Format_RGB16);
    QVERIFY(bytes);
    // The byte image holds each 5-6-5 pixel low byte first.
    QCOMPARE(*bytes, Hex("00 F8 E0 07 1F 00"));

    SilentPeerLink terminal;
    QVERIFY(terminal.link.Port().Open(terminal.peer.DevicePath(), 115200));
    terminal.peer.Expect(Hex("FD 35 00 00 DD CC BB AA"), Hex("FC"));
    // On the link the same pixels travel high byte first, so SendPictureOnly swaps each pair.
    terminal.peer.Expect(Hex("F8 00 07 E0 00 1F"), Hex("FE"));
    // The scripted peer answers each expected write in turn; the transfer succeeds only if every
    // write matched.
    QVERIFY(terminal.link.SendPictureOnly(reinterpret_cast<quint8*>(bytes->data()), int(bytes->size())));
    QVERIFY(terminal.peer.WaitDone());
    QVERIFY(terminal.peer.Mismatches().isEmpty());
}

void TestPictures::largeJpegDecodedSmallLooksTheSame() {
    const QString path = Save(PhotoLike(2400, 1800), QStringLiteral("photo.jpg"), "JPEG", 90);
    const PictureFit fit{320, 240, QImage::Format_RGB16, kBlue, true};
    // The reference loads the whole photo with no lowered limit and fits it through
    // ComposePicture.
    const auto full = ComposePicture(QImage(path), fit);
    QVERIFY(full);

    // 2400 x 1800 at 32 bits does not fit in 8 MiB: only a reduced decode can load it.
    const int limit = QImageReader::allocationLimit();
    // 2400 * 1800 * 4 = 17,280,000 bytes, about 16.5 MiB, so LoadFittedPicture must decode the
    // JPEG at reduced size.
    QImageReader::setAllocationLimit(8);
    const auto reduced = LoadFittedPicture(path, fit);
    QImageReader::setAllocationLimit(limit);

    QVERIFY(reduced);
    QCOMPARE(reduced->image.size(), full->image.size());
    QCOMPARE(reduced->image.format(), QImage::Format_RGB16);
    // One 5-6-5 step is 8 levels of red and blue and 4 of green.
    QVERIFY(MeanDifference(reduced->image, full->image, qRed) < 8);
    QVERIFY(MeanDifference(reduced->image, full->image, qGreen) < 4);
    QVERIFY(MeanDifference(reduced->image, full->image, qBlue) < 8);
}

void TestPictures::misnamedFilesAreReadByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG named .jpg") << QStringLiteral("really-png.jpg");
    QTest::newRow("PNG named .bmp") << QStringLiteral("really-png.bmp");
    QTest::newRow("PNG without extension") << QStringLiteral("really-png");
}

void TestPictures::misnamedFilesAreReadByContent() {
    QFETCH(QString, name);
    // The content is always PNG; only the name changes, so the loader must go by the bytes.
    const QString path = Save(Solid(8, 8, Qt::red), name, "PNG");

    const auto picture = LoadFittedPicture(path, {8, 8, QImage::Format_RGB16, kBlue, true});

    QVERIFY(picture);
    QCOMPARE(picture->image.pixelColor(4, 4), QColor(Qt::red));
}

void TestPictures::badFilesFailToOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    PhotoLike(64, 64).save(&buffer, "PNG");
    // An icon directory of one entry that claims 4 GiB of image data, named as no picture type.
    const QByteArray icon =
        Hex("00 00 01 00 01 00 00 00 00 00 01 00 20 00 F0 FF FF FF 16 00 00 00") + QByteArray(117, 0);
    const QString unknownType = QStringLiteral("不是能打开的图象类型");
    const QString damaged = QStringLiteral("图象数据不完整或已损坏");
    QTest::newRow("zero bytes") << QStringLiteral("empty.png") << QByteArray() << unknownType;
    QTest::newRow("not a picture") << QStringLiteral("text.png") << QByteArray("hello, terminal") << unknownType;
    QTest::newRow("truncated") << QStringLiteral("cut.png") << png.left(png.size() / 2) << damaged;
    QTest::newRow("declares 100000 x 100000") << QStringLiteral("huge.png") << PngDeclaring(100000, 100000)
                                              << QStringLiteral("图象太大：100000 x 100000 像素");
    // An empty reason checks only the path prefix and that some reason follows it.
    QTest::newRow("icon container named .bin") << QStringLiteral("icon.bin") << icon << QString();
    // The "-" content marks the row whose file is never written.
    QTest::newRow("missing") << QStringLiteral("missing.png") << QByteArray("-") << QStringLiteral("文件不存在");
}

void TestPictures::badFilesFailToOpen() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    RecordingReporter reporter;

    QVERIFY(!OpenFittedPicture(path, {320, 240, QImage::Format_RGB16, kBlue, true}, reporter));

    // Exactly one result is reported, and it is a failure.
    QCOMPARE(reporter.results.size(), 1);
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    const QString prefix = QStringLiteral("打开图象文件错误 %1：").arg(path);
    QVERIFY2(reporter.LastText().startsWith(prefix + reason), qPrintable(reporter.LastText()));
    QVERIFY2(reporter.LastText().size() > prefix.size(), "a reason follows the path");
    if (content != "-") {
        QString fromMemory;
        // Loading the same bytes from memory must fail with the same leading reason; the missing
        // file is skipped since it has no bytes.
        QVERIFY(!LoadFittedPictureFromBytes(content, {320, 240, QImage::Format_RGB16, kBlue, true}, &fromMemory));
        QVERIFY2(fromMemory.startsWith(reason), qPrintable(fromMemory));
    }
}

void TestPictures::sendReportsWithThePath() {
    const QString path = QStringLiteral("/pictures/logo.png");
    CFittedPicture picture{Solid(2, 1, Qt::red, QImage::Format_RGB16)};
    SilentPeerLink terminal;
    RecordingReporter reporter;
    CDevCommands commands(terminal.link, reporter);

    // Without an open port the send fails and reports nothing.
    QVERIFY(!SendFittedPicture(picture, path, -1, commands));
    QVERIFY2(reporter.results.isEmpty(), "nothing is reported while disconnected");

    QVERIFY(terminal.link.Port().Open(terminal.peer.DevicePath(), 115200));
    terminal.peer.Expect(Hex("FD 35 00 00 DD CC BB AA"), Hex("FC"));
    // The 2 x 1 red picture goes out as two high-byte-first red pixels, F8 00 each.
    terminal.peer.Expect(Hex("F8 00 F8 00"), Hex("FE"));
    QVERIFY(SendFittedPicture(picture, path, -1, commands));
    QCOMPARE(reporter.LastKind(), ResultKind::Success);
    QCOMPARE(reporter.LastText(), QStringLiteral("图象发送完毕 ") + path);

    // Answering the header with FD instead of FC makes the send fail and report a failure naming
    // the path.
    terminal.peer.Expect(Hex("FD 35 00 00 DD CC BB AA"), Hex("FD"));
    QVERIFY(!SendFittedPicture(picture, path, -1, commands));
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QCOMPARE(reporter.LastText(), QStringLiteral("图象发送失败 %1，请查看通信日志").arg(path));
}

void TestPictures::pictureFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    QTest::newRow("lower-case extension") << QStringLiteral("/p/photo.jpg") << true;
    QTest::newRow("upper-case extension") << QStringLiteral("/p/photo.JPG") << true;
    QTest::newRow("upper-case name") << QStringLiteral("/p/PHOTO.JPG") << true;
    QTest::newRow("no extension") << QStringLiteral("/p/photo") << false;
    // Only the last part of the path counts, so a dot in a folder name does not make a picture.
    QTest::newRow("dot only in a folder") << QStringLiteral("/p.png/photo") << false;
    QTest::newRow("last extension counts") << QStringLiteral("/p/photo.png.fnt") << false;
    QTest::newRow("empty path") << QString() << false;
}

void TestPictures::pictureFiles() {
    QFETCH(QString, path);
    QFETCH(bool, picture);
    QCOMPARE(m_appImage.IsPictureFile(path), picture);
}

void TestPictures::filterText() {
    const QString filter = m_appImage.GetPictureFilter(QStringLiteral("所有支持的图象类型"));
    // The filter ends in "|||"; splitting the rest on '|' gives the title, every pattern joined by
    // ';', then label and pattern pairs.
    QVERIFY(filter.endsWith(QStringLiteral("|||")));
    const QStringList parts = filter.chopped(3).split(QLatin1Char('|'));
    QVERIFY(parts.size() >= 4 && parts.size() % 2 == 0);
    QCOMPARE(parts[0], QStringLiteral("所有支持的图象类型"));
    QStringList patterns;
    for (int i = 2; i < parts.size(); i += 2) {
        // Each label ends with its own pattern in parentheses.
        QVERIFY2(parts[i].endsWith(QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')')), qPrintable(parts[i]));
        patterns.append(parts[i + 1]);
    }
    QCOMPARE(parts[1], patterns.join(QLatin1Char(';')));
    QVERIFY(parts[1].split(QLatin1Char(';')).contains(QStringLiteral("*.png")));
    // A second call with another title returns the first string unchanged, so the title from the
    // first call stays.
    QCOMPARE(m_appImage.GetPictureFilter(QStringLiteral("another title")), filter);
}

// Decoded pixels of the whole process stay within the decoders' allocation limit:
// a decode that does not fit beside another waits for it.
void TestPictures::decodesTakeTurnsWithinTheBudget() {
    constexpr qint64 kMiB = 1024 * 1024;
    const int limit = QImageReader::allocationLimit();
    // The budget follows the reader limit, here 16 MiB; the guard puts the old limit back however
    // the test ends.
    QImageReader::setAllocationLimit(16);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    CDecodeReservation first(10 * kMiB);
    std::atomic<bool> secondHeld{false};
    // 10 + 10 MiB exceeds 16 MiB, so the second reservation must wait in its own thread until the
    // first is released.
    std::thread other([&secondHeld] {
        const CDecodeReservation second(10 * kMiB);
        secondHeld = true;
    });
    // 200 ms gives the waiting thread ample time to go through if it were not blocked.
    QTest::qWait(200);
    QVERIFY(!secondHeld);
    QCOMPARE(CDecodeReservation::HeldBytes(), 10 * kMiB);
    first.Release();
    other.join();
    QVERIFY(secondHeld);
    // The second reservation was released when its thread ended, so nothing is held.
    QCOMPARE(CDecodeReservation::HeldBytes(), qint64(0));
    // Small decodes share the budget.
    const CDecodeReservation a(4 * kMiB);
    const CDecodeReservation b(4 * kMiB);
    // 4 + 4 MiB fits within 16, so both are held at once without waiting.
    QCOMPARE(CDecodeReservation::HeldBytes(), 8 * kMiB);
}

// Terminals of a multi-port run each load the same large picture: their decodes never add up past the budget.
void TestPictures::loadsOnManyThreadsStayWithinTheBudget() {
    constexpr qint64 kMiB = 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath("large.png");
    // 1600 * 1600 * 4 = 10,240,000 bytes a decode, so two at once would pass 16 MiB and must take
    // turns.
    QImage large(1600, 1600, QImage::Format_RGB32);
    large.fill(qRgb(20, 40, 60));
    QVERIFY(large.save(path));
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });

    std::atomic<int> loaded{0};
    std::atomic<bool> done{false};
    qint64 mostHeld = 0;
    // Polls the held total as fast as it can and keeps the highest value; join makes mostHeld safe
    // to read afterwards.
    std::thread sampler([&] {
        while (!done) {
            mostHeld = qMax(mostHeld, CDecodeReservation::HeldBytes());
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> terminals;
    for (int i = 0; i < 3; ++i) {
        terminals.emplace_back([&] {
            const PictureFit fit{32, 32, QImage::Format_RGB16, kNoBackground, true};
            loaded += LoadFittedPicture(path, fit, nullptr).has_value() ? 1 : 0;
        });
    }
    for (std::thread& terminal : terminals) {
        terminal.join();
    }
    done = true;
    sampler.join();
    QCOMPARE(loaded.load(), 3);
    // mostHeld > 0 shows the sampler caught at least one decode in progress.
    QVERIFY2(mostHeld > 0 && mostHeld <= 16 * kMiB, qPrintable(QString::number(mostHeld)));
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"

// The simulator's window scales the terminal's screen to whatever size the window
// is given, keeping its aspect, instead of cropping it.
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "link/DevLink.h"
#include "sim/SimWindow.h"

#include <QtTest>

namespace {

constexpr quint32 kBlueRef = 0xFF0000; // COLORREF: blue in bits 16-23

// The smallest rectangle holding every pixel of this colour.
QRect Extent(const QImage& image, QRgb colour) {
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

} // namespace

class TstSimWindow : public QObject {
    Q_OBJECT

private slots:
    void theScreenScalesToTheWindowKeepingItsAspect_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("smaller than the screen") << QSize(200, 200);
        QTest::newRow("wide") << QSize(1000, 300);
        QTest::newRow("tall") << QSize(300, 900);
    }

    void theScreenScalesToTheWindowKeepingItsAspect() {
        QFETCH(QSize, window);
        const auto sim = StartSimulator();
        CDevLink link;
        QVERIFY(link.Open({115200, sim->DevicePath()}));
        QVERIFY(link.SetColor({0xFFFFFF, kBlueRef}));
        QVERIFY(link.ClearScreen());
        link.Disconnect();

        CSimWindow simWindow(*sim, QStringLiteral("sim0"));
        simWindow.resize(window);
        simWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&simWindow));
        // The window takes the screen's new contents on its next refresh.
        QRect screen;
        QTRY_VERIFY((screen = Extent(simWindow.grab().toImage().convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 255)))
                        .isValid());

        const QSize terminal = sim->Snapshot().screen.size();
        QVERIFY2(QRect(QPoint(0, 0), window).contains(screen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(screen.x())
                                                                              .arg(screen.y())
                                                                              .arg(screen.width())
                                                                              .arg(screen.height())));
        // Whole, at the terminal's aspect (within a pixel of rounding), filling the room on one side.
        QVERIFY(qAbs(screen.width() * terminal.height() - screen.height() * terminal.width()) <=
                terminal.width() + terminal.height());
        QVERIFY(screen.width() > window.width() / 2 || screen.height() > window.height() / 2);
    }
};

QTEST_MAIN(TstSimWindow)
#include "tst_simwindow.moc"

// The link over a network serial port: the real ser2net on the loopback, its
// RFC 2217 accepter bridging a simulated terminal's pseudo-terminal.
#include "Ser2netBridge.h"
#include "TestSupport.h"
#include "link/DevLink.h"
#include "sim/SimPty.h"

#include <QtTest>

#include <thread>

namespace {

// The simulator starts first because the bridge is built on its device path. The link then opens
// the bridge's URL, not the pseudo-terminal, at the simulator's current rate.
struct NetTerminal {
    explicit NetTerminal(SimConfig config, bool raw = false) : sim(Quick(config)) {
        QString error;
        if (!sim.Start(error)) {
            qFatal("simulator: %s", qPrintable(error));
        }
        // raw selects the plain socket bridge instead of RFC 2217, as the rows of
        // detectsAndUploadsAPicture show.
        bridge = std::make_unique<CSer2netBridge>(sim.DevicePath(), config.baud, raw);
    }
    static SimConfig Quick(SimConfig config) {
        // A one-second DelayTime keeps each reply that never comes short.
        config.delayTimeMs = 1000;
        return config;
    }
    bool Connect() { return link.Open({sim.Snapshot().state.rate, bridge->Url()}); }

    CSimPty sim;
    // Held by pointer because it can only be built in the constructor body, after sim has started
    // and has a device path.
    std::unique_ptr<CSer2netBridge> bridge;
    CDevLink link;
};

// Every byte value, 0xFF (the telnet escape) among them.
QByteArray Pixels(QSize size) {
    QByteArray bytes(size.width() * size.height() * 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 7 + i / 256);
    }
    return bytes;
}

SimConfig Small(int baud) {
    SimConfig config;
    config.baud = baud;
    config.resolution = QSize(48, 32);
    return config;
}

} // namespace

class TestNetPort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detectsAndUploadsAPicture_data();
    void detectsAndUploadsAPicture();
    void pcRateChangesTheRemoteLine();
    void refusedConnectionFailsOpen();
    void serverGoneMidUploadIsTerminalGone();
};

void TestNetPort::detectsAndUploadsAPicture_data() {
    QTest::addColumn<bool>("raw");
    QTest::newRow("rfc2217://") << false;
    QTest::newRow("socket://, a raw bridge") << true;
}

void TestNetPort::detectsAndUploadsAPicture() {
    QFETCH(bool, raw);
    NetTerminal t(Small(115200), raw);
    QVERIFY(t.Connect());
    QCOMPARE(t.link.Info().width, 48);
    QCOMPARE(t.link.Info().height, 32);
    QByteArray pixels = Pixels({48, 32});
    // A copy is kept aside, since SendPicture is given a writable pointer into pixels.
    const QByteArray sent = pixels;
    QVERIFY(t.link.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1));
    const QImage stored = t.sim.Slot(1);
    QCOMPARE(stored.size(), QSize(48, 32));
    // The escaped bytes arrived as themselves: the stored picture holds the pixels sent.
    const QImage expected(reinterpret_cast<const uchar*>(sent.constData()), 48, 32, 96, QImage::Format_RGB16);
    QCOMPARE(stored.convertToFormat(QImage::Format_RGB16), expected);
}

void TestNetPort::pcRateChangesTheRemoteLine() {
    NetTerminal t(Small(115200));
    QVERIFY(t.Connect());
    // Waits until the simulator sees the bridge's line at the connect rate before the rate is
    // changed.
    QTRY_COMPARE(t.sim.Snapshot().hostRate, 115200);
    QVERIFY(t.link.Port().SetPcBaud(57600));
    QCOMPARE(t.link.Port().ConfiguredBaud(), 57600);
    // The simulator samples the line's rate when bytes arrive.
    const quint8 probe = 0;
    // One zero byte is enough for the simulator to observe the new rate.
    QVERIFY(t.link.Port().Write(&probe, 1));
    QTRY_COMPARE(t.sim.Snapshot().hostRate, 57600);
}

void TestNetPort::refusedConnectionFailsOpen() {
    // A port that was free when picked, so nothing should accept the connection.
    const quint16 port = ser2nettest::FreePort();
    CMyComPort comPort;
    QVERIFY(!comPort.Open(QStringLiteral("rfc2217://127.0.0.1:%1").arg(port), 115200));
    // The errno value is kept, and the error text names the address that refused.
    QCOMPARE(comPort.LastError(), ECONNREFUSED);
    QVERIFY(comPort.LastErrorText().contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    QVERIFY(!comPort.IsOpen());
}

void TestNetPort::serverGoneMidUploadIsTerminalGone() {
    SimConfig config = Small(9600);
    config.throttle = true;
    NetTerminal t(config);
    QVERIFY(t.Connect());
    std::atomic<bool> done{false};
    // Kills the bridge from a second thread once the simulator has received 500 upload bytes,
    // while SendPicture blocks this thread. done stops the loop if the upload ends first, so join
    // cannot hang.
    std::thread killer([&] {
        while (!done && t.sim.Snapshot().state.uploadReceived < 500) {
            QThread::msleep(10);
        }
        t.bridge->Kill();
    });
    QByteArray pixels = Pixels({48, 32});
    const bool sent = t.link.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1);
    done = true;
    killer.join();
    QVERIFY(!sent);
    QVERIFY(!t.link.IsConnected());
    // The loss text names the bridge's URL.
    QVERIFY2(t.link.LossText().contains(t.bridge->Url()), qPrintable(t.link.LossText()));
}

QTEST_GUILESS_MAIN(TestNetPort)
#include "tst_netport.moc"

// The link against a simulated terminal at real line rates and under real
// faults: throttled uploads, an abort, a terminal that goes away, slot echoes
// above 255 and a rate that waits for the terminal's restart.
#include "TestSupport.h"
#include "link/BulkUpload.h"
#include "link/DevCommands.h"
#include "link/DevLink.h"
#include "sim/SimPty.h"

#include <QtTest>

#include <functional>

namespace {

// A simulator on a pseudo-terminal and the real link of the program facing it,
// connected at the simulator's rate.
struct Terminal {
    explicit Terminal(SimConfig config) : sim(Quick(config)) {
        QString error;
        if (!sim.Start(error)) {
            qFatal("simulator: %s", qPrintable(error));
        }
        link.SetTrafficSink(&sink);
    }
    static SimConfig Quick(SimConfig config) {
        config.delayTimeMs = 1000; // a reply that never comes costs one second
        return config;
    }
    bool Connect() { return link.Open({sim.Snapshot().state.rate, sim.DevicePath()}); }
    SimState State() const { return sim.Snapshot().state; }

    struct Sink : RecordingSink {
        void LogFailure(const QString& text) override { failures.append(text); }
        QStringList failures;
    };

    CSimPty sim;
    CDevLink link;
    Sink sink;
    RecordingReporter reporter;
    CDevCommands commands{link, reporter};
};

SimConfig Throttled(int baud, QSize resolution) {
    SimConfig config;
    config.baud = baud;
    config.throttle = true;
    config.resolution = resolution;
    return config;
}

// Watches an upload as the progress dialog does: onProgress runs on the
// watching thread when it sees more bytes sent, onChunk on the worker thread
// after every chunk.
class Watcher : public IUploadMonitor {
public:
    std::function<void(CBulkUpload& job, int sent)> onProgress;
    std::function<void(int total, int sent)> onChunk;
    QList<int> sent;

    void Watch(CBulkUpload& job) override {
        job.Resume();
        int seen = 0;
        while (!job.WaitFinished(5)) {
            const int now = job.Sent();
            if (now != seen && onProgress) {
                onProgress(job, now);
            }
            seen = now;
        }
    }
    void Progress(UploadMode, int total, int bytes) override {
        sent.append(bytes);
        if (onChunk) {
            onChunk(total, bytes);
        }
    }
};

QByteArray Pixels(QSize size) {
    QByteArray bytes(size.width() * size.height() * 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 7 + i / 256);
    }
    return bytes;
}

} // namespace

class TstLineFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void uploadsAtLowRates_data();
    void uploadsAtLowRates();
    void abortStopsTheLineWithinAChunk();
    void terminalGoneWhileConnected_data();
    void terminalGoneWhileConnected();
    void slotEchoesAboveOneByte_data();
    void slotEchoesAboveOneByte();
    void newRateWaitsForTheRestart();
    void restartDropsAHalfReceivedUpload();
};

void TstLineFaults::uploadsAtLowRates_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<QSize>("resolution");
    // Each picture needs several times the one-second reply wait on the line.
    QTest::newRow("2400 baud, 1 KB") << 2400 << QSize(32, 16);
    QTest::newRow("9600 baud, 3 KB") << 9600 << QSize(48, 32);
}

void TstLineFaults::uploadsAtLowRates() {
    QFETCH(int, baud);
    QFETCH(QSize, resolution);
    Terminal t(Throttled(baud, resolution));
    QVERIFY(t.Connect());
    Watcher watcher;
    const quint64 heardBefore = t.State().bytesHeard;
    qint64 heardAtLastChunk = -1;
    watcher.onChunk = [&](int total, int sent) {
        if (sent == total) {
            heardAtLastChunk = qint64(t.State().bytesHeard - heardBefore);
        }
    };
    t.link.SetUploadMonitor(&watcher);
    QByteArray pixels = Pixels(resolution);

    QVERIFY(t.commands.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 3, "p.png"));
    QCOMPARE(t.reporter.LastKind(), ResultKind::Success);
    QVERIFY(!t.sim.Slot(3).isNull());
    QCOMPARE(watcher.sent.last(), pixels.size());
    // "All sent" means on the line: the terminal has most of it by then (a
    // driver's buffer would have taken it all at once, long before the line).
    QVERIFY2(heardAtLastChunk >= pixels.size() * 3 / 4, qPrintable(QString::number(heardAtLastChunk)));
}

void TstLineFaults::abortStopsTheLineWithinAChunk() {
    Terminal t(Throttled(9600, QSize(48, 32)));
    QVERIFY(t.Connect());
    Watcher watcher;
    int sentAtAbort = -1;
    int receivedAtAbort = -1;
    watcher.onProgress = [&](CBulkUpload& job, int sent) {
        if (sentAtAbort < 0 && sent * 2 >= job.Total()) {
            sentAtAbort = sent;
            receivedAtAbort = int(t.State().uploadReceived);
            job.Abort();
        }
    };
    t.link.SetUploadMonitor(&watcher);
    QByteArray pixels = Pixels({48, 32});
    const int chunk = CBulkUpload::ChunkSize(int(pixels.size()));

    QVERIFY(!t.link.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1));
    QVERIFY(t.link.IsConnected());
    // Progress followed the line: most of what was reported sent had reached the terminal.
    QVERIFY2(receivedAtAbort >= sentAtAbort * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(receivedAtAbort).arg(sentAtAbort)));
    // Whatever was still queued arrives; at most one chunk went out after the abort.
    QTest::qWait(300);
    QVERIFY2(t.State().uploadReceived <= sentAtAbort + chunk,
             qPrintable(QStringLiteral("%1 after %2").arg(t.State().uploadReceived).arg(sentAtAbort)));
    QVERIFY(t.sim.Slot(1).isNull());
}

void TstLineFaults::terminalGoneWhileConnected_data() {
    QTest::addColumn<bool>("duringUpload");
    QTest::newRow("between commands") << false;
    QTest::newRow("during an upload") << true;
}

void TstLineFaults::terminalGoneWhileConnected() {
    QFETCH(bool, duringUpload);
    Terminal t(Throttled(9600, QSize(48, 32)));
    QVERIFY(t.Connect());
    const QString device = t.sim.DevicePath();
    bool ok = true;
    if (duringUpload) {
        Watcher watcher;
        watcher.onProgress = [&](CBulkUpload&, int) { t.sim.Stop(); };
        t.link.SetUploadMonitor(&watcher);
        QByteArray pixels = Pixels({48, 32});
        ok = t.commands.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1, "p.png");
    } else {
        t.sim.Stop();
        ok = t.commands.ClearScreen();
    }
    QVERIFY(!ok);
    QVERIFY(!t.link.IsConnected());
    QCOMPARE(t.link.Info().width, 0);
    const QString gone = QStringLiteral("终端连接已断开（%1：设备已移除）").arg(device);
    QCOMPARE(t.link.LossText(), gone);
    QCOMPARE(t.reporter.LastText(), gone);
    QCOMPARE(t.reporter.LastKind(), ResultKind::Failure);
    // The log says why the command failed, apart from the bytes.
    QVERIFY(!t.sink.failures.isEmpty());
    // The next command fails at once with the same text; a reconnect clears it.
    QVERIFY(!t.commands.ClearScreen());
    QCOMPARE(t.reporter.LastText(), gone);
    t.link.Disconnect();
    QVERIFY(t.link.LossText().isEmpty());
}

void TstLineFaults::slotEchoesAboveOneByte_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("echo");
    QTest::newRow("255") << 255 << "FF";
    QTest::newRow("256") << 256 << "01 00";
    QTest::newRow("300") << 300 << "01 2C";
    QTest::newRow("511") << 511 << "01 FF";
}

void TstLineFaults::slotEchoesAboveOneByte() {
    QFETCH(int, slot);
    QFETCH(QString, echo);
    SimConfig config;
    config.maxPictures = 512;
    config.resolution = QSize(16, 8);
    Terminal t(config);
    QVERIFY(t.Connect());

    QVERIFY(t.link.SavePicture(slot));
    QCOMPARE(ToHex(t.sink.Received().last()), echo);
    QByteArray pixels = Pixels({16, 8});
    QVERIFY(t.link.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), slot));
    QCOMPARE(ToHex(t.sink.Received().last()), echo);
    QVERIFY(t.link.ShowPicture(slot));
}

void TstLineFaults::newRateWaitsForTheRestart() {
    Terminal t(SimConfig{});
    QVERIFY(t.Connect());
    int followed = 0;
    t.link.SetTerminalBaudHandler([&](int baud) { followed = baud; });

    QVERIFY(t.commands.SetBaud(57600));
    QCOMPARE(followed, 57600);
    QVERIFY2(t.reporter.LastText().contains(QStringLiteral("重新启动终端")), qPrintable(t.reporter.LastText()));
    QTRY_COMPARE(t.State().pendingRate, 57600);
    // Until it restarts the terminal still talks at its old rate.
    QVERIFY(t.commands.SavePicture(0));
    QCOMPARE(t.State().rate, 115200);

    t.sim.Restart();
    QTRY_COMPARE(t.State().rate, 57600);
    QCOMPARE(t.State().pendingRate, 0);
    t.link.Disconnect();
    QVERIFY(t.link.Open({57600, t.sim.DevicePath()}));
}

void TstLineFaults::restartDropsAHalfReceivedUpload() {
    Terminal t(Throttled(9600, QSize(48, 32)));
    QVERIFY(t.Connect());
    Watcher watcher;
    watcher.onProgress = [](CBulkUpload& job, int sent) {
        if (sent * 4 >= job.Total()) {
            job.Abort();
        }
    };
    t.link.SetUploadMonitor(&watcher);
    QByteArray pixels = Pixels({48, 32});
    QVERIFY(!t.link.SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1));
    QTRY_VERIFY(t.State().uploading);
    QTest::qWait(300); // what was queued when the upload stopped has arrived

    const int restarts = t.State().restarts;
    t.sim.Restart();
    QTRY_COMPARE(t.State().restarts, restarts + 1);
    QVERIFY(!t.State().uploading);
    // The terminal hears packets again instead of taking them as payload.
    QVERIFY(t.link.SavePicture(2));
}

QTEST_MAIN(TstLineFaults)
#include "tst_linefaults.moc"

/*
 * Exercises the simulator's port publisher and the built simulator program against the real
 * system. `init` points `XDG_RUNTIME_DIR` at a fresh temporary folder before each test, so
 * published links never reach the user's folder or leak between cases. Pseudo-terminals from
 * `openpty` give publishers real device paths to link to. The program test starts the binary,
 * reads its `Device:` line, then drives it through the published link with `CDevLink` and watches
 * the PNG screen file it writes.
 */
#include "TestSupport.h"
#include "link/DevLink.h"
#include "link/SimulatorPorts.h"
#include "sim/SimPortPublisher.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A pseudo-terminal that exists for as long as the object does.
struct Device {
    // `openpty` fills `name` with the device path; a failure stops the whole test run through
    // `qFatal`.
    Device() {
        char name[256] = {};
        if (::openpty(&controller, &device, name, nullptr, nullptr) != 0) {
            qFatal("openpty failed");
        }
        path = QString::fromLocal8Bit(name);
    }
    // Tests declare their `Device` objects before any publisher, so the devices are destroyed
    // after the links that point at them.
    ~Device() {
        ::close(device);
        ::close(controller);
    }
    int controller = -1;
    int device = -1;
    QString path;
};

// Tests compare whole lists, so both the count and the order from `PublishedSimulatorPorts`
// matter.
QStringList LinkNames() {
    QStringList names;
    for (const PortListEntry& port : PublishedSimulatorPorts()) {
        names.append(port.friendlyName);
    }
    return names;
}

} // namespace

class TstSimProgram : public QObject {
    Q_OBJECT

private slots:
    void init();
    void publishesTheLowestFreeName();
    void programAnswersAndWritesItsScreen_data();
    void programAnswersAndWritesItsScreen();
    void refusesBadOptions();

private:
    // Replaced by `init` before every test function; the old `QTemporaryDir` is destroyed and its
    // folder removed.
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TstSimProgram::init() {
    // Published links go to a folder of this test's own, not to the user's.
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    // The launched simulator inherits this environment, so it publishes into the same temporary
    // folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

void TstSimProgram::publishesTheLowestFreeName() {
    Device first;
    Device second;
    Device third;
    QString error;
    CSimPortPublisher a;
    // Kept on the heap so it can be destroyed partway through the test.
    auto b = std::make_unique<CSimPortPublisher>();
    QVERIFY2(a.Publish(first.path, error), qPrintable(error));
    QVERIFY2(b->Publish(second.path, error), qPrintable(error));
    QCOMPARE(LinkNames(), (QStringList{"VKT-A 模拟终端 (sim0)", "VKT-A 模拟终端 (sim1)"}));
    struct stat folder {};
    QCOMPARE(::stat(QFile::encodeName(SimulatorPortFolder()).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 0777, 0700u);

    // Destroying `b` frees `sim1`, so `c` must take that lowest free name rather than `sim2`.
    b.reset();
    CSimPortPublisher c;
    QVERIFY(c.Publish(third.path, error));
    QCOMPARE(c.LinkName(), QStringLiteral("sim1"));

    // A link left behind by a simulator that died is taken over.
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/no-such-device"), SimulatorPortFolder() + "/sim2"));
    CSimPortPublisher d;
    // `sim0` and `sim1` are held by `a` and `c`, so the dangling `sim2` is the lowest name left.
    QVERIFY(d.Publish(second.path, error));
    QCOMPARE(d.LinkName(), QStringLiteral("sim2"));
}

void TstSimProgram::programAnswersAndWritesItsScreen_data() {
    QTest::addColumn<QStringList>("mode");
    QTest::newRow("headless") << QStringList{"--headless"};
    QTest::newRow("with its window, offscreen") << QStringList{};
}

void TstSimProgram::programAnswersAndWritesItsScreen() {
    QFETCH(QStringList, mode);
    const QString screenFile = m_runtime->filePath(QStringLiteral("out.png"));
    QProcess program;
    program.start(QStringLiteral(VKT_SIM_PROGRAM),
                  mode + QStringList{"--screen", screenFile, "--resolution", "64x48", "--delay-time", "1000"});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY(program.canReadLine());
    const QString firstLine = QString::fromUtf8(program.readLine());
    const QRegularExpressionMatch device = QRegularExpression(QStringLiteral("^Device: (\\S+)")).match(firstLine);
    QVERIFY2(device.hasMatch(), qPrintable(firstLine));
    // A fresh runtime folder holds no other links, so the program's link must be the only one.
    QTRY_COMPARE(LinkNames(), QStringList{"VKT-A 模拟终端 (sim0)"});
    QTRY_VERIFY(QFileInfo::exists(screenFile));

    CDevLink link;
    QVERIFY(link.Open({115200, PublishedSimulatorPorts().first().devicePath}));
    QCOMPARE(QSize(link.Info().width, link.Info().height), QSize(64, 48));
    // Bottom-right pixel (63, 47) of the 64x48 screen must turn green after the clear.
    QVERIFY(link.SetColor({0xFFFFFF, 0x00FF00}));
    QVERIFY(link.ClearScreen());
    QTRY_COMPARE(QImage(screenFile).pixel(63, 47), qRgb(0, 255, 0));
    link.Disconnect();

    // `terminate` sends `SIGTERM`; the program must exit normally with code 0 and remove its
    // `sim0` link.
    program.terminate();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(LinkNames().isEmpty());
    QVERIFY(!QFileInfo(SimulatorPortFolder() + "/sim0").isSymLink());
}

void TstSimProgram::refusesBadOptions() {
    QProcess program;
    program.start(QStringLiteral(VKT_SIM_PROGRAM), {"--headless", "--bits", "32"});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("--bits 32"));
}

QTEST_MAIN(TstSimProgram)
#include "tst_simprogram.moc"

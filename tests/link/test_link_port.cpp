// The serial port on real pseudo-terminals: opening, exclusivity, failures, reads.
#include "TestSupport.h"

#include "link/ComPort.h"
#include "link/DevLink.h"

#include <QtTest>

#include <cerrno>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestLinkPort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openWithBaudZeroTouchesNothing();
    void openWithoutPathIsAnArgumentFault();
    void openWhileOpenLeavesThePortAlone();
    void secondOpenOfTheSameDeviceFailsAtOnce();
    void missingDeviceKeepsTheSystemError();
    void deviceWithoutPermissionFailsWithEacces();
    void failedDetectionLeavesThePortClosed();
    void readReturnsAtOnceWhenNothingWaits();
    void pcBaudChangesTheLineRate();
    void settableMaskOfAMissingPortReports20514();
};

// Baud 0 must be refused without recording any error code and without claiming the device. The
// second port opening the same path at 9600 proves that no lock was left behind.
void TestLinkPort::openWithBaudZeroTouchesNothing() {
    ScriptedPeer peer;
    CMyComPort port;
    QVERIFY(!port.Open(peer.DevicePath(), 0));
    QVERIFY(!port.IsOpen());
    QCOMPARE(port.LastError(), 0);
    // The device was never locked: another port opens it.
    CMyComPort other;
    QVERIFY(other.Open(peer.DevicePath(), 9600));
}

void TestLinkPort::openWithoutPathIsAnArgumentFault() {
    CMyComPort port;
    // An empty path is rejected with the port's own kErrorInvalidParameter code, not with an errno
    // value.
    QVERIFY(!port.Open(QString(), 9600));
    QCOMPARE(port.LastError(), CMyComPort::kErrorInvalidParameter);
}

void TestLinkPort::openWhileOpenLeavesThePortAlone() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    // Opening a link that is already connected fails with kErrorAccessDenied, and the live
    // connection must survive it. The terminal info still reports width 320, and the configured
    // rate stays at 115200 instead of becoming the 9600 that the refused Open asked for.
    QVERIFY(!link.Open({9600, peer.DevicePath()}));
    QCOMPARE(link.Port().LastError(), CMyComPort::kErrorAccessDenied);
    QVERIFY(link.IsConnected());
    QCOMPARE(link.Info().width, 320);
    QCOMPARE(link.Port().ConfiguredBaud(), 115200);
}

void TestLinkPort::secondOpenOfTheSameDeviceFailsAtOnce() {
    ScriptedPeer peer;
    CMyComPort first;
    // The first open holds the device exclusively, so the second must fail at once with EBUSY and
    // a readable text. Once the first port closes, the same second object opens successfully, so a
    // failed Open leaves it reusable.
    QVERIFY(first.Open(peer.DevicePath(), 9600));
    CMyComPort second;
    QVERIFY(!second.Open(peer.DevicePath(), 9600));
    QVERIFY(!second.IsOpen());
    QCOMPARE(second.LastError(), EBUSY);
    QVERIFY(!second.LastErrorText().isEmpty());
    first.Close();
    QVERIFY(second.Open(peer.DevicePath(), 9600));
}

void TestLinkPort::missingDeviceKeepsTheSystemError() {
    CMyComPort port;
    // The path does not exist, so the system's ENOENT is kept unchanged as LastError.
    QVERIFY(!port.Open(QStringLiteral("/dev/vkt-no-such-port"), 9600));
    QCOMPARE(port.LastError(), ENOENT);
    QVERIFY(!port.LastErrorText().isEmpty());
}

void TestLinkPort::deviceWithoutPermissionFailsWithEacces() {
    int controller = -1;
    int device = -1;
    char name[256] = {};
    // openpty writes the device side's path into name, and chmod 0 then removes every permission
    // bit from it. Any open by a non-root user must then fail with EACCES.
    QVERIFY(::openpty(&controller, &device, name, nullptr, nullptr) == 0);
    QVERIFY(::chmod(name, 0) == 0);
    int openError = 0;
    if (::geteuid() != 0) {
        CMyComPort port;
        QVERIFY(!port.Open(QString::fromLocal8Bit(name), 9600));
        openError = port.LastError();
    } else {
        // Root opens anything: try as an unprivileged user in a child process.
        const pid_t child = ::fork();
        // The child drops to uid and gid 65534. Exit code 255 is reserved for failing to drop
        // privileges; otherwise the code is 0 on success or the port's LastError, and EACCES fits
        // within the 8-bit exit status.
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(255);
            }
            CMyComPort port;
            ::_exit(port.Open(QString::fromLocal8Bit(name), 9600) ? 0 : port.LastError());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A status of 255 means setgid or setuid failed, so the test is skipped rather than
        // failed.
        if (WEXITSTATUS(status) == 255) {
            QSKIP("cannot drop privileges here");
        }
        openError = WEXITSTATUS(status);
    }
    ::close(device);
    ::close(controller);
    // The comparison comes after both descriptors are closed, because a failing QCOMPARE returns
    // from the test at once.
    QCOMPARE(openError, EACCES);
}

void TestLinkPort::failedDetectionLeavesThePortClosed() {
    // Because the peer never answers, detection fails. Open must then close the port straight
    // away, which the independent port opening the same device afterwards confirms.
    ScriptedPeer peer; // answers nothing
    CDevLink link;
    QVERIFY(!link.Open({9600, peer.DevicePath()}));
    QVERIFY(!link.IsConnected());
    // Closed at once, so the next attempt can follow.
    CMyComPort other;
    QVERIFY(other.Open(peer.DevicePath(), 9600));
}

void TestLinkPort::readReturnsAtOnceWhenNothingWaits() {
    ScriptedPeer peer;
    CMyComPort port;
    QVERIFY(port.Open(peer.DevicePath(), 9600));
    quint8 buffer[16];
    // With nothing waiting, Read returns 0 immediately instead of blocking.
    QCOMPARE(port.Read(buffer, sizeof buffer), qint64(0));
    peer.SendNow(Hex("01 02 03"));
    qint64 got = 0;
    // Polls at most 100 times with 10 ms sleeps, about one second, and stops as soon as any byte
    // has arrived.
    for (int i = 0; i < 100 && got == 0; ++i) {
        QTest::qSleep(10);
        got = port.Read(buffer, sizeof buffer);
    }
    QCOMPARE(got, qint64(3));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(buffer), 3), Hex("01 02 03"));
}

void TestLinkPort::pcBaudChangesTheLineRate() {
    ScriptedPeer peer;
    CMyComPort port;
    // Changing the rate on a port that is not open fails.
    QVERIFY(!port.SetPcBaud(9600)); // not open
    QVERIFY(port.Open(peer.DevicePath(), 9600));
    QCOMPARE(port.ConfiguredBaud(), 9600);
    QVERIFY(port.SetPcBaud(56000)); // a rate without a classic termios constant
    QCOMPARE(port.ConfiguredBaud(), 56000);
    // Setting the rate it already has still succeeds and leaves LastError at 0.
    QVERIFY(port.SetPcBaud(56000));
    QCOMPARE(port.LastError(), 0);
    // Rates at the low end, in the middle and at the top of the table each take effect and read
    // back unchanged.
    for (int baud : {1200, 14400, 921600}) {
        QVERIFY(port.SetPcBaud(baud));
        QCOMPARE(port.ConfiguredBaud(), baud);
    }
}

void TestLinkPort::settableMaskOfAMissingPortReports20514() {
    RecordingReporter reporter;
    // A missing device yields an empty rate list and a Failure report. The report names the port
    // by the display name passed in, "ttyX", not by its device path.
    QVERIFY(SupportedBauds(QStringLiteral("/dev/vkt-no-such-port"), QStringLiteral("ttyX"), reporter).empty());
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QCOMPARE(reporter.LastText(), QStringLiteral("无法检测端口“ttyX”的波特率，该端口很可能已经被其它软件占用"));

    ScriptedPeer peer;
    // A working device reports 13 rates, the same count as the rows of BaudTable checked in the
    // rules test.
    QCOMPARE(int(SupportedBauds(peer.DevicePath(), QStringLiteral("sim"), reporter).size()), 13);
}

QTEST_GUILESS_MAIN(TestLinkPort)
#include "test_link_port.moc"

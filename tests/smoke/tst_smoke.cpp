#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program under a virtual X server with a window manager and
// drives it with real keys and clicks (drive.sh, batch-stop.sh).
class TestSmoke : public QObject {
    Q_OBJECT

private:
    // Runs one drive script under a virtual X server; skips when a tool is missing.
    void Drive(const char* script) {
        for (const char* tool : {"xvfb-run", "xdotool", "openbox", "import", "identify"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
            }
        }
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QProcess session;
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                       QStringLiteral(VKT_SMOKE_DIR "/") + QString::fromLatin1(script), QStringLiteral(VKT_LCD_PROGRAM),
                       QStringLiteral(VKT_SIM_PROGRAM), work.path()});
        QVERIFY(session.waitForStarted());
        if (!session.waitForFinished(55000)) {
            session.kill();
            session.waitForFinished();
            QFAIL("the session did not end within 55 s");
        }
        QVERIFY2(session.exitStatus() == QProcess::NormalExit && session.exitCode() == 0,
                 session.readAll().constData());
    }

private Q_SLOTS:
    void aNewUserConnectsToTheSimulatorAndClearsItsScreen() { Drive("drive.sh"); }
    void aBatchFileOpenedFromTheDesktopPaintsAndStopsAtEscape() { Drive("batch-stop.sh"); }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"

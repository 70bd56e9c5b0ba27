// Ctrl+C and SIGTERM in the command-line tool: whatever the terminal is doing
// (a reply wait, clearing every slot, the baud search, a paced upload, a pause)
// ends long before it would have, the tool says "interrupted" and exits with
// 128 + the signal; on several terminals every one of them stops.
#include "../batch/BatchFileText.h"
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "link/LinkFailures.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <pty.h>
#include <unistd.h>
#include <vector>

namespace {

// Every case would go on for well over this after the signal; an interrupted tool ends far sooner.
constexpr int kLongBeforeItsEndMs = 8000;
constexpr int kStartMs = 20000;

// The terminals the cases stop.
enum class Terminal {
    Silent,    // never answers a save, and says a reply may take a minute
    ManySlots, // 65,535 slots at 9,600 baud: clearing them all takes minutes
    Slow,      // takes bytes at 9,600 baud: a 320 x 240 picture takes 160 s
    Hidden,    // answers only at 1,200 baud, the last rate the search tries
};

std::unique_ptr<CSimPty> StartTerminal(Terminal kind) {
    SimConfig config;
    switch (kind) {
    case Terminal::Silent:
        config.delayTimeMs = 60000;
        config.faults.noAnswerCommand = protocol::CmdSavePicture;
        break;
    case Terminal::ManySlots:
        config.resolution = QSize(32, 24);
        config.maxPictures = 65535;
        config.baud = 9600;
        config.throttle = true;
        break;
    case Terminal::Slow:
        config.baud = 9600;
        config.throttle = true;
        break;
    case Terminal::Hidden:
        config.baud = 1200;
        break;
    }
    auto sim = std::make_unique<CSimPty>(config);
    QString error;
    if (!sim->Start(error)) {
        qFatal("simulator: %s", qPrintable(error));
    }
    return sim;
}

// The tool running against terminals, its output gathered as it comes.
class CliProcess {
public:
    // input: a file (a terminal's device) the tool reads as its standard input; none when empty.
    CliProcess(const QProcessEnvironment& environment, const QStringList& arguments, const QString& input = {}) {
        m_process.setProcessEnvironment(environment);
        if (!input.isEmpty()) {
            m_process.setStandardInputFile(input);
        }
        m_process.start(QStringLiteral(VKT_CLI_PATH), arguments);
    }
    ~CliProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the output holds text as often as given; false when the tool ended or took too long.
    bool WaitFor(const QString& text, int times = 1) {
        QElapsedTimer timer;
        timer.start();
        while (Output().count(text) < times) {
            if (m_process.state() == QProcess::NotRunning || timer.hasExpired(kStartMs)) {
                return false;
            }
            m_process.waitForReadyRead(50);
        }
        return true;
    }
    void Send(int signal) { ::kill(pid_t(m_process.processId()), signal); }
    bool WaitFinished(int milliseconds) { return m_process.waitForFinished(milliseconds); }
    int ExitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }

    QString Output() {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_out + m_err;
    }
    const QString& Out() const { return m_out; }

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};

} // namespace

class TestCliInterrupt : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QProcessEnvironment Environment() const { return PrivateHomeEnvironment(m_home); }

private Q_SLOTS:
    void initTestCase();
    void aSignalStopsWhateverTheTerminalDoes_data();
    void aSignalStopsWhateverTheTerminalDoes();
    void everyTerminalOfARunStops();
    void aQuestionOnTheTerminalIsAnsweredByCtrlC();
};

void TestCliInterrupt::initTestCase() {
    QVERIFY(m_home.isValid());
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(m_home.filePath("picture.png")));
}

void TestCliInterrupt::aSignalStopsWhateverTheTerminalDoes_data() {
    QTest::addColumn<int>("terminal");
    QTest::addColumn<QStringList>("arguments"); // PORT, BATCH and PICTURE stand for the files of the case
    QTest::addColumn<QStringList>("batch");     // elements of BATCH
    QTest::addColumn<QString>("startedWhen");   // in the output once the long part runs
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("expected"); // in the output afterwards

    const QString save = "<SavePicture ID=\"3\"/>";
    const QString picture = "<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"PICTURE\"/>";
    const QString text = "<ShowText Font=\"1048584\" Position=\"0\" Text=\"after\"/>";
    const QString restart = UploadCutShortText();

    QTest::newRow("Ctrl+C in a run waiting for a reply that never comes")
        << int(Terminal::Silent) << QStringList{"--port", "PORT", "--log", "run", "BATCH"}
        << QStringList{"<ClearScreen/>", save, text} << "> FD 32" << SIGINT
        << QStringList{"step 2 SavePicture slot 3: interrupted at step 2", "1 done, interrupted at step 2"};
    QTest::newRow("SIGTERM in a save waiting for a reply that never comes")
        << int(Terminal::Silent) << QStringList{"--port", "PORT", "--log", "save", "3"} << QStringList() << "> FD 32"
        << SIGTERM << QStringList{StoppedText(), "interrupted"};
    QTest::newRow("Ctrl+C in a run clearing 65,535 slots")
        << int(Terminal::ManySlots) << QStringList{"--port", "PORT", "--baud", "9600", "--log", "run", "BATCH"}
        << QStringList{"<ClearAllPictures/>", text} << "> FD 32" << SIGINT
        << QStringList{"step 1 ClearAllPictures: interrupted at step 1", "0 done, interrupted at step 1"};
    QTest::newRow("SIGTERM in delete-all on 65,535 slots")
        << int(Terminal::ManySlots) << QStringList{"--port", "PORT", "--baud", "9600", "--log", "delete-all"}
        << QStringList() << "> FD 32" << SIGTERM << QStringList{StoppedText(), "interrupted"};
    QTest::newRow("Ctrl+C in the baud search")
        << int(Terminal::Hidden) << QStringList{"--port", "PORT", "info"} << QStringList() << "正在以" << SIGINT
        << QStringList{"interrupted while connecting"};
    QTest::newRow("SIGTERM in a run's baud search")
        << int(Terminal::Hidden) << QStringList{"--port", "PORT", "run", "BATCH"} << QStringList{"<ClearScreen/>"}
        << "正在以" << SIGTERM << QStringList{"interrupted while connecting"};
    QTest::newRow("Ctrl+C in a run's paced upload, with the restart advice")
        << int(Terminal::Slow) << QStringList{"--port", "PORT", "--baud", "9600", "--log", "run", "BATCH"}
        << QStringList{"<ClearScreen/>", picture, text} << "< FC" << SIGINT
        << QStringList{"step 2 SendPicture \"PICTURE\": interrupted at step 2", restart,
                       "1 done, interrupted at step 2"};
    QTest::newRow("SIGTERM in a picture's paced upload, with the restart advice")
        << int(Terminal::Slow) << QStringList{"--port", "PORT", "--baud", "9600", "--log", "picture", "PICTURE"}
        << QStringList() << "< FC" << SIGTERM << QStringList{restart, "interrupted"};
    QTest::newRow("SIGTERM in a run's pause of a minute")
        << int(Terminal::Slow) << QStringList{"--port", "PORT", "--baud", "9600", "run", "BATCH"}
        << QStringList{"<ClearScreen/>", "<Pause Elapse=\"60000\"/>", text} << "step 1 " << SIGTERM
        << QStringList{"step 2 Pause 60000 ms: interrupted at step 2", "1 done, interrupted at step 2"};
}

void TestCliInterrupt::aSignalStopsWhateverTheTerminalDoes() {
    QFETCH(int, terminal);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, batch);
    QFETCH(QString, startedWhen);
    QFETCH(int, signal);
    QFETCH(QStringList, expected);

    const auto sim = StartTerminal(Terminal(terminal));
    const QString picturePath = m_home.filePath("picture.png");
    const QSize size = sim->Snapshot().screen.size();
    const QString batchPath =
        WriteBatchFile(m_home.filePath("interrupted.obf"), batch.replaceInStrings("PICTURE", picturePath), size.width(),
                       size.height());
    arguments.replaceInStrings("PORT", sim->DevicePath())
        .replaceInStrings("BATCH", batchPath)
        .replaceInStrings("PICTURE", picturePath);

    CliProcess cli(Environment(), arguments);
    QVERIFY2(cli.WaitFor(startedWhen), qPrintable(cli.Output()));
    cli.Send(signal);
    QVERIFY2(cli.WaitFinished(kLongBeforeItsEndMs), "still running long after the signal");
    const QString output = cli.Output();
    QCOMPARE(cli.ExitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.ExitCode(), 128 + signal);
    for (const QString& text : expected) {
        QVERIFY2(output.contains(QString(text).replace("PICTURE", picturePath)), qPrintable(output));
    }
    // Nothing after the step the signal landed in reaches the terminal.
    QVERIFY2(!output.contains("step 3"), qPrintable(output));
}

void TestCliInterrupt::everyTerminalOfARunStops() {
    std::vector<std::unique_ptr<CSimPty>> sims;
    QStringList arguments;
    for (int i = 0; i < 3; ++i) {
        sims.push_back(StartSimulator());
        arguments << "--port" << sims.back()->DevicePath();
    }
    const QString batch =
        WriteBatchFile(m_home.filePath("three.obf"), {"<ClearScreen/>", "<Pause Elapse=\"60000\"/>", "<ClearScreen/>"});
    CliProcess cli(Environment(), arguments + QStringList{"--baud", "115200", "run", batch});
    QVERIFY2(cli.WaitFor(": step 1 ClearScreen", 3), qPrintable(cli.Output()));
    cli.Send(SIGINT);
    QVERIFY2(cli.WaitFinished(kLongBeforeItsEndMs), "still running long after the signal");
    cli.Output();
    QCOMPARE(cli.ExitCode(), 130);
    for (const auto& sim : sims) {
        const QRegularExpression row(QRegularExpression::escape(sim->DevicePath()) +
                                     "\\s+1\\s+interrupted at step 2\\n");
        QVERIFY2(cli.Out().contains(row), qPrintable(cli.Out()));
    }
}

void TestCliInterrupt::aQuestionOnTheTerminalIsAnsweredByCtrlC() {
    // A pseudo-terminal as standard input: the tool asks there instead of taking --answer.
    int controller = -1;
    int device = -1;
    char name[256] = {};
    QVERIFY(::openpty(&controller, &device, name, nullptr, nullptr) == 0);
    const auto sim = StartSimulator();
    const QString batch = WriteBatchFile(m_home.filePath("question.obf"),
                                         {"<ClearScreen/>", "<Message Text=\"go on?\"/>", "<ClearScreen/>"});
    {
        CliProcess cli(Environment(), {"--port", sim->DevicePath(), "--baud", "115200", "run", batch},
                       QString::fromLocal8Bit(name));
        QVERIFY2(cli.WaitFor("q = Cancel"), qPrintable(cli.Output()));
        cli.Send(SIGINT);
        QVERIFY2(cli.WaitFinished(kLongBeforeItsEndMs), "still asking long after the signal");
        QCOMPARE(cli.ExitCode(), 130);
        QVERIFY2(cli.Output().contains("step 2 Message \"go on?\": interrupted at step 2"), qPrintable(cli.Output()));
    }
    ::close(device);
    ::close(controller);
}

QTEST_MAIN(TestCliInterrupt)
#include "test_cli_interrupt.moc"

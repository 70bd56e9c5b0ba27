// The command-line tool given what a stranger, a crash or a dead simulator leaves
// behind: pipes where files belong, settings cut short, stale simulator links,
// pictures cut short, impossible rates and hostile batch files. Each ends
// promptly with its reason and leaves the user's files as they were.
#include "../batch/BatchFileText.h"
#include "FullDisk.h"
#include "SimTestSupport.h"

#include "sim/SimPortPublisher.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A hang guard, far above what any of these runs takes when it works.
constexpr int kHangGuardMs = 20000;

// Outcome of one run of the tool. finished is false when the hang guard had to kill it; then
// exitCode and the output are only what the killed process left.
struct Run {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// equal.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole buffer went out in a single write call.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each pixel gets a different colour, so the encoded picture carries real data throughout and
// truncatedJpegFails can cut it to a third. The return value of save is not checked, so a failed
// encode yields an empty array.
QByteArray Jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

} // namespace

class TestCliBadInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void specialFileInABatchEndsTheRun_data();
    void specialFileInABatchEndsTheRun();
    void unparseableSettingsAreKeptAsideAndReplaced_data();
    void unparseableSettingsAreKeptAsideAndReplaced();
    void convertNeverOverwritesItsInputs_data();
    void convertNeverOverwritesItsInputs();
    void truncatedJpegFails();
    void onlyLiveOwnSimulatorLinksAreListed();
    void failedDetectionPutsTheLineSettingsBack();
    void shortDelayTimeStillWaitsForTheReply();
    void impossiblePcRatesFail_data();
    void impossiblePcRatesFail();
    void crowdedElementIsRefusedBeforeParsing();
    void oversizedFontLibraryIsRefusedUnread();
    void failuresNameTheirCause_data();
    void failuresNameTheirCause();
    void fileSizeLimitIsReported();
    void settingsThatCannotBeWrittenFailEveryCommand_data();
    void settingsThatCannotBeWrittenFailEveryCommand();
    void terminalDeviceWithoutATerminalIsNotMissing();
    void terminalWithoutSlotsSaysSo_data();
    void terminalWithoutSlotsSaysSo();

private:
    // Runs the built tool and collects its outcome. childSetup, when given, runs in the child
    // between fork and exec. configHome replaces the default settings folder under m_home.
    Run Cli(const QStringList& arguments, const std::function<void()>& childSetup = {}, const QString& configHome = {});
    QString Batch(const QString& name, const QStringList& elements) {
        return WriteBatchFile(m_home.filePath(name), elements);
    }
    QString SettingsFile() const { return m_home.filePath("config/ZKW/VKT-LCD.conf"); }

    // Shared by every test and every data row. The named pipes and written files stay here until
    // the test case ends.
    QTemporaryDir m_home;
};

// Creates three named pipes once, with the file names and extensions the batch elements and font
// commands expect. mkfifo fails on an existing name, so this can only run once per m_home.
void TestCliBadInput::initTestCase() {
    QVERIFY(m_home.isValid());
    QVERIFY(::mkfifo(QFile::encodeName(m_home.filePath("pipe.png")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(m_home.filePath("pipe_16x16.bin")).constData(), 0600) == 0);
    QVERIFY(::mkfifo(QFile::encodeName(m_home.filePath("pipe.wav")).constData(), 0600) == 0);
}

Run TestCliBadInput::Cli(const QStringList& arguments, const std::function<void()>& childSetup,
                         const QString& configHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no configHome, settings land in m_home/config, the folder SettingsFile points into.
    env.insert("XDG_CONFIG_HOME", configHome.isEmpty() ? m_home.filePath("config") : configHome);
    env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
    // The runtime folder is m_home itself, so the tool looks for simulator links under
    // m_home/vkt-lcd, the folder onlyLiveOwnSimulatorLinksAreListed fills.
    env.insert("XDG_RUNTIME_DIR", m_home.path());
    process.setProcessEnvironment(env);
    if (childSetup) {
        process.setChildProcessModifier(childSetup);
    }
    process.start(QStringLiteral(VKT_CLI_PATH), arguments);
    Run run;
    // waitForFinished gives false on timeout. The process is then killed and reaped with an
    // unbounded wait, so its output can still be read below.
    run.finished = process.waitForFinished(kHangGuardMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Each row points an element at a named pipe. Opening a FIFO for reading blocks until a writer
// appears, so a tool that opened it would sit until the hang guard fired.
void TestCliBadInput::specialFileInABatchEndsTheRun_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("path");
    const QString picture = m_home.filePath("pipe.png");
    const QString font = m_home.filePath("pipe_16x16.bin");
    const QString sound = m_home.filePath("pipe.wav");
    QTest::newRow("picture")
        << QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>").arg(picture) << picture;
    // The Size value is 16 * 65536 + 16, that is 1048592, and the file name carries 16x16 as well.
    QTest::newRow("font library")
        << QStringLiteral("<SendFont Size=\"%1\" Path=\"%2\"/>").arg(16 * 65536 + 16).arg(font) << font;
    QTest::newRow("sound") << QStringLiteral("<Sound Path=\"%1\"/>").arg(sound) << sound;
}

void TestCliBadInput::specialFileInABatchEndsTheRun() {
    QFETCH(QString, element);
    QFETCH(QString, path);
    const auto sim = StartSimulator(TopRateConfig());
    // The run is expected to end with exit code 1 at the pipe element, before anything after it
    // matters.
    const QString batch = Batch("pipe.obf", {element, QStringLiteral("<ClearScreen/>")});

    const Run run = Cli({"--port", sim->DevicePath(), "--baud", QString::number(kTopTestBaud), "run", batch});

    QVERIFY2(run.finished, "the run never ended");
    QCOMPARE(run.exitCode, 1);
    // The error must name the offending path together with the expected message.
    QVERIFY2(run.err.contains(path) && run.err.contains(QStringLiteral("不是普通文件")), qPrintable(run.err));
}

void TestCliBadInput::unparseableSettingsAreKeptAsideAndReplaced_data() {
    QTest::addColumn<QByteArray>("content");
    // Three shapes of damage: all NUL bytes, a cut inside a section header, and a cut inside a key
    // name.
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("cut inside a section name") << QByteArray("[Settings]\nPort=sim0\nBaud=115200\n[Termi");
    QTest::newRow("cut inside a key") << QByteArray("[Settings]\nPort=sim0\nBa");
}

// What a crash or a power loss leaves: the next command works, says so once,
// keeps the bytes aside and leaves a file that parses.
void TestCliBadInput::unparseableSettingsAreKeptAsideAndReplaced() {
    QFETCH(QByteArray, content);
    const auto sim = StartSimulator();
    QTemporaryDir config;
    const QString file = config.filePath("ZKW/VKT-LCD.conf");
    QVERIFY(QDir(config.path()).mkpath("ZKW"));
    QVERIFY(WriteBytes(file, content));

    // A private settings folder keeps the broken file away from the settings the other tests share
    // under m_home.
    Run run = Cli({"--port", sim->DevicePath(), "text", "0", "0", "8x16", "A"}, {}, config.path());

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(file + ".bad"), qPrintable(run.err));
    // The kept-aside copy must hold exactly the damaged bytes. In the NUL row no Baud was ever in
    // the file, so the 115200 read back comes from the command's own rewrite.
    QCOMPARE(FileBytes(file + ".bad"), content);
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value("Settings/Baud").toInt(), 115200);
    // A second command on the repaired file must not report a kept-aside copy again.
    run = Cli({"--port", sim->DevicePath(), "clear"}, {}, config.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(!run.err.contains(".bad"), qPrintable(run.err));
}

void TestCliBadInput::convertNeverOverwritesItsInputs_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");
    const QString picture = m_home.filePath("photos/a.png");
    // The three rows are an output equal to the input, an output folder that holds both inputs,
    // and an output reached through link.png. That symlink to a.png is made in the test body.
    QTest::newRow("output named as the input") << QStringList{"convert", picture, picture} << picture;
    QTest::newRow("output folder holding the inputs")
        << QStringList{"convert",  picture, m_home.filePath("photos/b.png"), m_home.filePath("photos/"),
                       "--format", "png"}
        << picture;
    QTest::newRow("output through a link to the input")
        << QStringList{"convert", picture, m_home.filePath("link.png")} << picture;
}

void TestCliBadInput::convertNeverOverwritesItsInputs() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    // The pictures are rewritten for every row, so damage from one row cannot hide a failure in
    // the next. The old link is removed first because QFile::link fails when the name already
    // exists.
    QVERIFY(QDir(m_home.path()).mkpath("photos"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QVERIFY(image.save(m_home.filePath("photos/a.png")));
    QVERIFY(image.save(m_home.filePath("photos/b.png")));
    QFile::remove(m_home.filePath("link.png"));
    QVERIFY(QFile::link(m_home.filePath("photos/a.png"), m_home.filePath("link.png")));
    const QByteArray before = FileBytes(input);

    const Run run = Cli(arguments + QStringList{"--resolution", "16x8"});

    // These refusals end with code 2, where the runtime failures in the other tests end with 1.
    QCOMPARE(run.exitCode, 2);
    // The message may name either the real input or the link that leads to it.
    QVERIFY2(run.err.contains(input) || run.err.contains(m_home.filePath("link.png")), qPrintable(run.err));
    QCOMPARE(FileBytes(input), before);
}

void TestCliBadInput::truncatedJpegFails() {
    const QByteArray whole = Jpeg(240, 160);
    const QString path = m_home.filePath("cut.jpg");
    // Only the first third of the encoded bytes is written.
    QVERIFY(WriteBytes(path, whole.left(whole.size() / 3)));
    const QString out = m_home.filePath("cut.bin");

    Run run = Cli({"convert", path, out, "--resolution", "240x160"});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("图象数据不完整或已损坏")), qPrintable(run.err));
    // A failed convert must leave no output file behind. The second run, on the whole file with
    // the same options, shows the failure came from the cut alone.
    QVERIFY(!QFile::exists(out));
    QVERIFY(WriteBytes(path, whole));
    run = Cli({"convert", path, out, "--resolution", "240x160"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

// A link whose simulator died points at whatever took its pseudo-terminal
// since; one from a folder others may write into could be anyone's.
void TestCliBadInput::onlyLiveOwnSimulatorLinksAreListed() {
    // The in-process publisher must use the same runtime folder Cli gives the child, so both see
    // m_home/vkt-lcd. Publish runs before the stale links are added, and the test relies on it to
    // make that folder.
    qputenv("XDG_RUNTIME_DIR", m_home.path().toUtf8());
    const QString folder = m_home.filePath("vkt-lcd");
    const auto live = StartSimulator();
    CSimPortPublisher publisher;
    QString error;
    QVERIFY2(publisher.Publish(live->DevicePath(), error), qPrintable(error));
    // Another program's terminal under a name no simulator holds any more.
    int controller = -1;
    int device = -1;
    char name[256] = {};
    // sim7 points at a live terminal opened here and even has a lock file, yet it must still be
    // left out of the list.
    QVERIFY(::openpty(&controller, &device, name, nullptr, nullptr) == 0);
    QVERIFY(QFile::link(QString::fromLocal8Bit(name), folder + "/sim7"));
    QVERIFY(WriteBytes(folder + "/sim7.lock", "12345\n"));
    // sim8 points at a terminal name that does not exist, and sim9 at a named pipe.
    QVERIFY(QFile::link("/dev/pts/99999", folder + "/sim8"));
    QVERIFY(QFile::link(m_home.filePath("pipe.png"), folder + "/sim9"));

    Run run = Cli({"ports"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(publisher.LinkPath()), qPrintable(run.out));
    for (const char* stale : {"/sim7", "/sim8", "/sim9"}) {
        QVERIFY2(!run.out.contains(folder + stale), qPrintable(run.out));
    }

    // A folder that other users may enter lists nothing.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    run = Cli({"ports"});
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    QVERIFY2(!run.out.contains(publisher.LinkPath()), qPrintable(run.out));
    ::close(device);
    ::close(controller);
}

// Another program's terminal, tried as a port and found to be no terminal, keeps its line settings.
void TestCliBadInput::failedDetectionPutsTheLineSettingsBack() {
    int controller = -1;
    int device = -1;
    char name[256] = {};
    // A fresh pseudo-terminal starts in canonical mode with signals on. Raw mode clears both
    // flags, so any change the tool left behind would show in the comparisons below.
    QVERIFY(::openpty(&controller, &device, name, nullptr, nullptr) == 0);
    termios before{};
    QVERIFY(::tcgetattr(device, &before) == 0);
    QVERIFY((before.c_lflag & ISIG) != 0 && (before.c_lflag & ICANON) != 0);

    // Nothing answers on the controller side, so detection fails with exit code 1.
    const Run detect = Cli({"--port", QString::fromLocal8Bit(name), "--baud", "9600", "clear"});

    QCOMPARE(detect.exitCode, 1);
    termios after{};
    QVERIFY(::tcgetattr(device, &after) == 0);
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(after.c_iflag, before.c_iflag);
    QCOMPARE(after.c_oflag, before.c_oflag);
    QCOMPARE(after.c_cc[VINTR], before.c_cc[VINTR]);
    ::close(device);
    ::close(controller);
}

// The simulator is configured with a 100 ms delay time. save must still get its reply, and the
// reply is proven by slot 3 being filled afterwards.
void TestCliBadInput::shortDelayTimeStillWaitsForTheReply() {
    SimConfig config;
    config.maxPictures = 8;
    config.delayTimeMs = 100;
    // Built directly instead of through StartSimulator, so the test can read the simulator's slots
    // after the run.
    CSimPty sim(config);
    QString error;
    QVERIFY2(sim.Start(error), qPrintable(error));

    const Run run = Cli({"--port", sim.DevicePath(), "save", "3"});

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(!sim.Slot(3).isNull());
}

void TestCliBadInput::impossiblePcRatesFail_data() {
    QTest::addColumn<int>("baud");
    // The rates tried are 1, 50, 12345 and the largest int. Every one must fail the batch, and the
    // message for a finished rate change must never be printed.
    for (const int baud : {1, 50, 12345, 2147483647}) {
        QTest::newRow(qPrintable(QString::number(baud))) << baud;
    }
}

void TestCliBadInput::impossiblePcRatesFail() {
    QFETCH(int, baud);
    const auto sim = StartSimulator();
    const QString batch = Batch("rate.obf", {QStringLiteral("<SetPCBaud Baud=\"%1\"/>").arg(baud)});

    const Run run = Cli({"--port", sim->DevicePath(), "run", batch});

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(!run.out.contains(QStringLiteral("设置本机波特率完毕")), qPrintable(run.out));
}

// The XML reader compares each attribute of an element with every other one.
void TestCliBadInput::crowdedElementIsRefusedBeforeParsing() {
    const auto sim = StartSimulator();
    QByteArray element = "<ClearScreen";
    // There are 200000 attributes of the form a<N>="". Comparing each with every other one would
    // be about 2 * 10^10 pairs, so finished shows the count was refused before parsing began.
    for (int i = 0; i < 200000; ++i) {
        element += " a" + QByteArray::number(i) + "=\"\"";
    }
    const QString batch = Batch("crowded.obf", {QString::fromLatin1(element + "/>")});

    const Run run = Cli({"--port", sim->DevicePath(), "run", batch});

    QVERIFY2(run.finished, "the file was parsed");
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("200000 个属性")), qPrintable(run.err));
}

// A sparse file: refused by its size, before a byte of it is read.
void TestCliBadInput::oversizedFontLibraryIsRefusedUnread() {
    const QString path = m_home.filePath("huge_16x16.bin");
    QFile file(path);
    // Resizing to 1 << 31, that is 2147483648 bytes, makes a sparse file that takes almost no
    // disk. It is removed at the end of the test.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 31));
    file.close();
    const auto sim = StartSimulator();

    const Run run = Cli({"--port", sim->DevicePath(), "font", path});

    QCOMPARE(run.exitCode, 1);
    // The error must carry both the open-failure text and the size-limit text.
    QVERIFY2(run.err.contains(QStringLiteral("打开字库文件错误")) && run.err.contains(QStringLiteral("字库最大")),
             qPrintable(run.err));
    QFile::remove(path);
}

void TestCliBadInput::failuresNameTheirCause_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");
    // These files are written in the data function, and their write results go unchecked.
    const QString empty = m_home.filePath("empty_16x16.bin");
    WriteBytes(empty, QByteArray());
    const QString odd = m_home.filePath("odd_10x10.bin");
    WriteBytes(odd, QByteArray(200, '\x55'));
    QTest::newRow("empty font library") << QStringList{"font", empty} << QStringLiteral("字库文件是空的");
    QTest::newRow("glyph size without a font command")
        << QStringList{"font", odd} << QStringLiteral("终端不接收 10 x 10 的字库");
    QTest::newRow("slot out of range in a batch")
        << QStringList{"run", WriteBatchFile(m_home.filePath("slot.obf"), {QStringLiteral("<SavePicture ID=\"9\"/>")})}
        << QStringLiteral("图象编号无效 (0-7)");
    QTest::newRow("reply that never comes") << QStringList{"save", "2"} << QStringLiteral("等待应答超时");
}

// Without --log, or where nothing was sent, a failure says why instead of pointing at a log.
void TestCliBadInput::failuresNameTheirCause() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    SimConfig config;
    config.maxPictures = 8;
    // The simulator leaves one command unanswered, and the row that expects a timeout relies on
    // this.
    config.faults.noAnswerCommand = 0x32;
    const auto sim = StartSimulator(config);

    const Run run = Cli(QStringList{"--port", sim->DevicePath()} + arguments);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(cause), qPrintable(run.err));
    // None of the failures may send the user to the communication log instead of naming the cause.
    QVERIFY2(!run.err.contains(QStringLiteral("请查看通信日志")), qPrintable(run.err));
}

// Past a file-size limit the write fails and says so, instead of the tool dying unheard.
void TestCliBadInput::fileSizeLimitIsReported() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = m_home.filePath("limit.png");
    QVERIFY(image.save(picture));
    const QString out = m_home.filePath("limit.bin");

    // The soft limit on file size is set in the child only, to 1024 bytes. Writing past it raises
    // SIGXFSZ, whose default action ends the process. The EFBIG text expected below therefore
    // means the tool must keep running and report the failed write.
    const Run run = Cli({"convert", picture, out, "--resolution", "64x48"}, [] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });

    QCOMPARE(run.exitCode, 1);
    // qt_error_string(EFBIG) is the system's own text for that error, as the tool would print it.
    QVERIFY2(run.err.contains(out) && run.err.contains(qt_error_string(EFBIG)), qPrintable(run.err));
}

void TestCliBadInput::settingsThatCannotBeWrittenFailEveryCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("run") << QStringList{"run", Batch("remember.obf", {QStringLiteral("<ClearScreen/>")})};
}

// The terminal did the work, but the next run would not find it: one rule for every command.
void TestCliBadInput::settingsThatCannotBeWrittenFailEveryCommand() {
    QFETCH(QStringList, arguments);
    const auto sim = StartSimulator();
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath("ZKW"));
    // The settings file starts with a different Baud and Port, so a successful command has to
    // rewrite it.
    QVERIFY(WriteBytes(config.filePath("ZKW/VKT-LCD.conf"), "[Settings]\nBaud=9600\nPort=COM1\n"));

    const Run run = Cli(
        QStringList{"--port", sim->DevicePath()} + arguments, [] { FileSizeLimit::ApplyInChild(16); }, config.path());

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("未能记住")), qPrintable(run.err));
}

// Without a controlling terminal /dev/tty exists but opens to ENXIO.
void TestCliBadInput::terminalDeviceWithoutATerminalIsNotMissing() {
    // setsid in the child detaches it from its controlling terminal. Opening /dev/tty must then be
    // reported under that name, not as a missing device.
    const Run run = Cli({"--port", "/dev/tty", "--baud", "9600", "clear"}, [] { ::setsid(); });

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("/dev/tty") && !run.err.contains(QStringLiteral("不存在")), qPrintable(run.err));
}

void TestCliBadInput::terminalWithoutSlotsSaysSo_data() {
    QTest::addColumn<QStringList>("arguments");
    // A small red picture for the slot row. Its save result is not checked.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = m_home.filePath("small.png");
    image.save(picture);
    QTest::newRow("picture into a slot") << QStringList{"picture", picture, "--slot", "7"};
    QTest::newRow("save") << QStringList{"save", "3"};
    QTest::newRow("show") << QStringList{"show", "0"};
}

void TestCliBadInput::terminalWithoutSlotsSaysSo() {
    QFETCH(QStringList, arguments);
    SimConfig config;
    // A legacy simulator offers no picture slots, and all three commands must say so.
    config.legacy = true;
    const auto sim = StartSimulator(config);

    const Run run = Cli(QStringList{"--port", sim->DevicePath()} + arguments);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("该终端没有图象存储位置")), qPrintable(run.err));
    // The slot row of failuresNameTheirCause shows the range as (0-7) for 8 slots. With no slots
    // the same form would end in "-1)", and that text must not appear.
    QVERIFY2(!run.err.contains("-1)"), qPrintable(run.err));
}

// Builds the test executable's main function, which runs every private slot in declaration order.
QTEST_MAIN(TestCliBadInput)
#include "test_cli_bad_input.moc"

// The command-line tool as a user runs it: exit status, messages and the bytes it sends.
#include "CliModulePlace.h"
#include "FullDisk.h"
#include "SimTestSupport.h"
#include "TestSupport.h"

#include "sim/SimPortPublisher.h"
#include "sim/SimPty.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <unistd.h>

namespace {

// The top test rate as text, for --baud arguments.
const QString kTopBaud = QString::number(kTopTestBaud);

struct Run {
    // -1 until the process reports its own code.
    int exitCode = -1;
    QString out;
    QString err;
};

using StateCheck = std::function<bool(const SimState&)>;

struct TerminalCase {
    const char* name;
    QStringList arguments;
    // 0 for success, 1 for a failed run; the expected text is looked for in the matching stream.
    int exitCode;
    const char* output; // expected in stdout (exit 0) or stderr (exit 1)
    // Null when only the exit code and output are checked.
    StateCheck check;
};

// The bytes a 16-bit terminal received for a picture: each pixel high byte first.
QByteArray ReceivedBytes(const QImage& screen) {
    QByteArray bytes;
    for (int y = 0; y < screen.height(); ++y) {
        // Each scan line is read as 16-bit values, so the image must store 16 bits per pixel; a
        // pixel 0x1234 yields 0x12 then 0x34.
        const auto* row = reinterpret_cast<const quint16*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            bytes += char(row[x] >> 8);
            bytes += char(row[x] & 0xFF);
        }
    }
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // Empty when the file cannot be opened, so a missing output fails the size and byte
    // comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo stored wide, red left and blue right, whose EXIF data says to turn it a quarter clockwise.
QByteArray SidewaysJpeg() {
    // 400 x 200, with the left 200 columns painted red over the blue fill.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // High quality keeps the colours close enough for the thresholds checked later.
    image.save(&buffer, "JPEG", 95);
    // The segment is fixed bytes, inserted after the file's first two bytes, the JPEG
    // start-of-image marker, so it sits right after it.
    const QByteArray exif = Hex("FF E1 00 22") + QByteArray("Exif\0\0", 6) +
                            Hex("4D 4D 00 2A 00 00 00 08 00 01 01 12 00 03 00 00 00 01 00 06 00 00 00 00 00 00");
    return jpeg.left(2) + exif + jpeg.mid(2);
}

bool Near(int value, int expected) {
    // Accepts a difference of up to 8 either way: Near(248, 255) holds, Near(246, 255) does not.
    return qAbs(value - expected) <= 8;
}

// All rows share one simulator and run in table order, so save 3 comes before show 3 and delete 3,
// and each later check sees the earlier rows' effects.
const TerminalCase kTerminalCases[] = {
    {"clear", {"clear"}, 0, "清除终端屏幕完毕", [](const SimState& s) { return s.lastCommand.startsWith("0x02"); }},
    {"text",
     {"text", "10", "20", "8x16", "Hello 中文"},
     0,
     "发送文字完毕",
     [](const SimState& s) { return s.lastCommand.startsWith("0x11"); }},
    {"color",
     {"color", "#FF0000", "#0000FF"},
     0,
     "发送颜色完毕",
     [](const SimState& s) {
         // Green must be exactly 0, while red and blue only need to come close to 255.
         return Near(qRed(s.foreground), 255) && qGreen(s.foreground) == 0 && Near(qBlue(s.background), 255);
     }},
    {"save", {"save", "3"}, 0, "保存图象完毕，已保存到 3 区", [](const SimState& s) { return s.slotsUsed == 1; }},
    {"show",
     {"show", "3"},
     0,
     "显示图象完毕：3 区",
     [](const SimState& s) { return s.lastCommand.startsWith("0x30"); }},
    {"delete",
     {"delete", "3"},
     0,
     "删除图象完毕：3 区已清空",
     [](const SimState& s) { return s.lastCommand.startsWith("0x32"); }},
    {"delete-all", {"delete-all"}, 0, "删除所有图象完毕", [](const SimState& s) { return s.slotsUsed == 4; }},
    {"show a slot the terminal lacks", {"show", "4"}, 1, "图象编号无效 (0-3)", nullptr},
    {"save a slot the terminal lacks", {"save", "99"}, 1, "图象编号无效 (0-3)", nullptr},
    {"mode on a terminal without modes", {"mode", "1"}, 1, "该终端没有工作模式", nullptr},
    {"touch demonstration",
     {"touch", "demo", "on"},
     0,
     "触摸体验命令已发出",
     [](const SimState& s) { return s.touchExperiences == 1; }},
    {"touch demonstration stopped",
     {"touch", "demo", "off"},
     0,
     "发送文字完毕",
     [](const SimState& s) { return s.touchMode == 0 && s.lastCommand.startsWith("0x13"); }},
    {"time",
     {"time", "--at", "2026-12-31 23:59:58"},
     0,
     "设置终端时间完毕",
     [](const SimState& s) { return s.lastCommand.startsWith("0x61"); }},
    {"time now in UTC", {"time", "--utc"}, 0, "设置终端时间完毕", nullptr},
    {"clock",
     {"clock", "8", "5", "10", "200", "#FF0000"},
     0,
     "设置终端RTC显示格式已经完毕",
     [](const SimState& s) {
         // Every clock argument must arrive: format 8, font 5, position (10, 200) and a red
         // colour.
         return s.clockDisplay.on && s.clockDisplay.format == 8 && s.clockDisplay.font == 5 &&
                s.clockDisplay.position == QPoint(10, 200) && Near(qRed(s.clockDisplay.color), 255);
     }},
    {"clock off", {"clock", "off"}, 0, "", [](const SimState& s) { return !s.clockDisplay.on; }},
    {"backlight off", {"backlight", "off"}, 0, "", [](const SimState& s) { return !s.backlightOn; }},
    {"backlight on", {"backlight", "on"}, 0, "", [](const SimState& s) { return s.backlightOn; }},
    {"backlight level", {"backlight", "128"}, 0, "", [](const SimState& s) { return s.brightness == 128; }},
    {"touch mode", {"touch", "3"}, 0, "触摸打开命令已经发出", [](const SimState& s) { return s.touchMode == 3; }},
    {"touch off", {"touch", "0"}, 0, "触摸关闭命令已发出", [](const SimState& s) { return s.touchMode == 0; }},
    {"touch calibration",
     {"touch", "calibrate"},
     0,
     "触摸校正命令已发出",
     [](const SimState& s) { return s.touchCalibrations == 1; }},
    {"info", {"info"}, 0, "Resolution: 320 x 240", nullptr},
};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void helpAndPorts();
    void terminalCommands_data();
    void terminalCommands();
    void clearResultFollowsTheLanguage_data();
    void clearResultFollowsTheLanguage();
    void logShowsTheBytesOnTheWire();
    void logFileHoldsTheRun_data();
    void logFileHoldsTheRun();
    void logFileThatCannotBeWrittenFailsTheRun();
    void baudChangeIsFollowedByLaterRuns();
    void baudWaitConnectsOnceTheTerminalRestarts();
    void settingsThatCannotBeWrittenFailTheRun_data();
    void settingsThatCannotBeWrittenFailTheRun();
    void noTerminalFailsWithTheConnectMessage();
    void pictureAndFontUploads();
    void uploadArgumentErrors_data();
    void uploadArgumentErrors();
    void convertWritesWhatTheUploadSends();
    void convertManyIntoAFolder();
    void convertIntoAMissingFolder_data();
    void convertIntoAMissingFolder();
    void sidewaysPhotoArrivesUpright();
    void slotsAboveOneByte_data();
    void slotsAboveOneByte();
    void publishedSimulatorByItsShortName();
    void terminalGoneDuringAnUpload();
    void portRefusedForPermission();

private:
    // Runs the tool with its settings below configHome (the test's own by default),
    // childSetup running in the child before the tool starts.
    // locale: the tool's LC_ALL, LC_MESSAGES and LANG in that order; empty leaves the test's own.
    Run Cli(const QStringList& arguments, const QString& configHome = {}, const std::function<void()>& childSetup = {},
            const QStringList& locale = {});

    // Holds the config, cache and runtime folders of every run, plus the test's input and output
    // files.
    QTemporaryDir m_home;
};

// plain.txt is a readable file that is not a picture, used by the argument-error and convert
// tests.
void TestCli::initTestCase() {
    QVERIFY(m_home.isValid());
    QFile plain(m_home.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("text");
}

Run TestCli::Cli(const QStringList& arguments, const QString& configHome, const std::function<void()>& childSetup,
                 const QStringList& locale) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList localeVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Only as many variables as entries are touched: each is removed and set again only when its
    // entry is non-empty, so {"", "", "C"} unsets LC_ALL and LC_MESSAGES and sets LANG to C, and
    // an empty list leaves all three as inherited.
    for (int i = 0; i < locale.size() && i < localeVariables.size(); ++i) {
        env.remove(localeVariables[i]);
        if (!locale[i].isEmpty()) {
            env.insert(localeVariables[i], locale[i]);
        }
    }
    // Settings of the test's own, never the user's.
    env.insert("XDG_CONFIG_HOME", configHome.isEmpty() ? m_home.filePath("config") : configHome);
    // The cache folder is under the test's home as well, so a run never reads another run's cache
    // from outside it.
    env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
    // The modifier runs in the child between fork and exec, where a resource limit applies to the
    // tool alone.
    if (childSetup) {
        process.setChildProcessModifier(childSetup);
    }
    // The runtime folder is the test's home.
    env.insert("XDG_RUNTIME_DIR", m_home.path());
    process.setProcessEnvironment(env);
    // The tool's path comes from a build definition.
    process.start(QStringLiteral(VKT_CLI_PATH), arguments);
    // Waits up to 60 s; the results are read after the wait.
    process.waitForFinished(60000);
    // Both streams are decoded as UTF-8 since the tool prints Chinese text.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no command") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"paint"} << "unknown command";
    QTest::newRow("unknown option") << QStringList{"--colour", "clear"} << "unknown option";
    QTest::newRow("bad slot text") << QStringList{"show", "7a"} << "SLOT must be a whole number";
    QTest::newRow("negative slot") << QStringList{"save", "-1"} << "SLOT must not be negative";
    QTest::newRow("unknown font size") << QStringList{"text", "0", "0", "10x10", "hi"} << "unknown font size";
    QTest::newRow("colour without #") << QStringList{"color", "FF0000", "#000000"} << "must be written #RRGGBB";
    QTest::newRow("rate not in the baud table") << QStringList{"baud", "12345"} << "is not one of";
    QTest::newRow("--baud not in the table") << QStringList{"--baud", "300", "clear"} << "is not one of";
    QTest::newRow("missing arguments") << QStringList{"text", "1", "2"} << "missing arguments";
    QTest::newRow("too many arguments") << QStringList{"clear", "now"} << "too many arguments";
    QTest::newRow("bad time") << QStringList{"time", "--at", "2026-13-01 00:00:00"} << "YYYY-MM-DD HH:MM:SS";
    QTest::newRow("clock font out of range") << QStringList{"clock", "1", "6", "0", "0", "#FFFFFF"} << "FONT 0 to 5";
    QTest::newRow("touch mode out of range") << QStringList{"touch", "5"} << "MODE must be 0 to 4";
    QTest::newRow("backlight level out of range") << QStringList{"backlight", "256"} << "LEVEL must be 0 to 255";
    QTest::newRow("--lang neither zh nor en") << QStringList{"--lang", "fr", "clear"} << "--lang must be zh or en";
    QTest::newRow("log format without a log file")
        << QStringList{"--log-format", "csv", "clear"} << "--log-format needs --log-file";
    QTest::newRow("unknown log format") << QStringList{"--log-file", "x", "--log-format", "xml", "clear"}
                                        << "--log-format takes text, csv or pcapng";
}

void TestCli::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = Cli(arguments);
    // Every usage error exits 2 and prints the usage line, unlike a failed run, which exits 1.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(run.err.contains("usage: vkt-lcd-cli"), qPrintable(run.err));
}

void TestCli::helpAndPorts() {
    Run run = Cli({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("delete-all"));
    run = Cli({"text", "--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("text X Y WxH TEXT"));
    // ports must succeed; its output is not checked.
    run = Cli({"ports"});
    QCOMPARE(run.exitCode, 0);
}

void TestCli::terminalCommands_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kTerminalCases)); ++i) {
        // Each row is named by its case and carries the index into the table.
        QTest::newRow(kTerminalCases[i].name) << i;
    }
}

void TestCli::terminalCommands() {
    QFETCH(int, index);
    const TerminalCase& c = kTerminalCases[index];
    // One terminal for the whole table, so the slot commands see each other's work.
    static CSimPty* sim = nullptr;
    if (sim == nullptr) {
        SimConfig config;
        // Four picture slots, so slot 3 is valid and slot 4 is not.
        config.maxPictures = 4;
        config.delayTimeMs = 1000;
        sim = new CSimPty(config);
        QString error;
        QVERIFY2(sim->Start(error), qPrintable(error));
    }
    // --port comes before the case's own arguments.
    const Run run = Cli(QStringList{"--port", sim->DevicePath()} + c.arguments);
    QVERIFY2(run.exitCode == c.exitCode, qPrintable(run.err));
    const QString& stream = c.exitCode == 0 ? run.out : run.err;
    QVERIFY2(stream.contains(QString::fromUtf8(c.output)), qPrintable(stream));
    if (c.check) {
        // The terminal may still be drawing when the tool has written its last byte.
        QTRY_VERIFY2(c.check(sim->Snapshot().state), qPrintable(sim->Snapshot().state.lastCommand));
    }
}

void TestCli::clearResultFollowsTheLanguage_data() {
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QStringList>("locale"); // LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<QString>("result");
    const QString chinese = QStringLiteral("清除终端屏幕完毕");
    const QString english = QStringLiteral("Screen cleared");
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; a Chinese locale, C, POSIX or none gives
    // Chinese, while en_US or de_DE gives English, and --lang overrides any locale.
    QTest::newRow("LANG English") << QStringList{} << QStringList{"", "", "en_US.UTF-8"} << english;
    QTest::newRow("LANG Chinese") << QStringList{} << QStringList{"", "", "zh_CN.UTF-8"} << chinese;
    QTest::newRow("LANG C") << QStringList{} << QStringList{"", "", "C"} << chinese;
    QTest::newRow("no locale") << QStringList{} << QStringList{"", "", ""} << chinese;
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{} << QStringList{"", "de_DE.UTF-8", "zh_CN.UTF-8"} << english;
    QTest::newRow("LC_ALL before both") << QStringList{} << QStringList{"POSIX", "en_GB", "en_GB"} << chinese;
    QTest::newRow("--lang en over a Chinese locale")
        << QStringList{"--lang", "en"} << QStringList{"zh_CN.UTF-8", "", ""} << english;
    QTest::newRow("--lang zh over an English locale")
        << QStringList{"--lang", "zh"} << QStringList{"", "", "en_US.UTF-8"} << chinese;
}

void TestCli::clearResultFollowsTheLanguage() {
    QFETCH(QStringList, language);
    QFETCH(QStringList, locale);
    QFETCH(QString, result);
    // A simulator of its own for this test, kept for all rows.
    static CSimPty* sim = nullptr;
    if (sim == nullptr) {
        sim = new CSimPty(SimConfig{});
        QString error;
        QVERIFY2(sim->Start(error), qPrintable(error));
    }
    // --lang goes before --port; the locale list sets the child's variables.
    const Run run = Cli(language + QStringList{"--port", sim->DevicePath(), "clear"}, {}, {}, locale);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(result), qPrintable(run.out));
}

void TestCli::logShowsTheBytesOnTheWire() {
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    const Run run = Cli({"--port", sim.DevicePath(), "--log", "text", "10", "20", "8x16", "A"});
    QCOMPARE(run.exitCode, 0);
    // Each frame is one line, > for bytes sent and < for bytes received, in upper-case hex pairs.
    QVERIFY2(run.err.contains("> FD 03 00 02 00 00 DD CC BB AA\n"), qPrintable(run.err));
    QVERIFY2(run.err.contains("< 01 00 05 00 FF\n"), qPrintable(run.err));
    QVERIFY2(run.err.contains("> FD 11 00 06 0A 00 14 00 41 00 DD CC BB AA\n"), qPrintable(run.err));
}

void TestCli::logFileHoldsTheRun_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options"); // besides --log-file
    QTest::addColumn<QByteArray>("saveLine");
    QTest::addColumn<QByteArray>("echoLine");
    // Text lines end with a newline, CSV lines with a carriage return and newline.
    QTest::newRow("text by extension") << "run.txt" << QStringList{}
                                       << QByteArray("  >  保存图象  区=3  | FD 32 00 02 00 03 DD CC BB AA\n")
                                       << QByteArray("  <  区号回显  区=3  应答 #3 ");
    QTest::newRow("csv by extension") << "run.csv" << QStringList{}
                                      << QByteArray(",sent,保存图象,区=3,,,,10,FD 32 00 02 00 03 DD CC BB AA\r\n")
                                      << QByteArray(",received,区号回显,区=3,,3,");
    // The option overrides an extension that names no format.
    QTest::newRow("csv by option") << "run.log" << QStringList{"--log-format", "csv"}
                                   << QByteArray(",sent,保存图象,区=3,,,,10,FD 32 00 02 00 03 DD CC BB AA\r\n")
                                   << QByteArray(",received,区号回显,区=3,,3,");
    // The log is data: an English run names the commands and fields the same way.
    QTest::newRow("text of an English run") << "run-en.txt" << QStringList{"--lang", "en"}
                                            << QByteArray("  >  保存图象  区=3  | FD 32 00 02 00 03 DD CC BB AA\n")
                                            << QByteArray("  <  区号回显  区=3  应答 #3 ");
    // For pcapng the file must contain the raw frame bytes and a fixed header byte sequence.
    QTest::newRow("pcapng by extension") << "run.pcapng" << QStringList{} << Hex("FD 32 00 02 00 03 DD CC BB AA")
                                         << Hex("0A 0D 0D 0A");
}

void TestCli::logFileHoldsTheRun() {
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, saveLine);
    QFETCH(QByteArray, echoLine);
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    const QString path = m_home.filePath(name);
    // --log-time and --log-file come before the format option and the command.
    const Run run = Cli(QStringList{"--port", sim.DevicePath(), "--log-time", "--log-file", path} + options +
                        QStringList{"save", "3"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // --log keeps its lines; --log-time puts the seconds since the start in front.
    QVERIFY2(run.err.contains(QRegularExpression("(^|\\n)\\+\\d+\\.\\d{6} > FD 03 00 02 00 00 DD CC BB AA\n")),
             qPrintable(run.err));
    // Anchored at the end: the reply is the last line the run writes.
    QVERIFY2(run.err.contains(QRegularExpression("\\n\\+\\d+\\.\\d{6} < 03\n$")), qPrintable(run.err));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains(saveLine), bytes.constData());
    QVERIFY2(bytes.contains(echoLine), bytes.constData());
}

void TestCli::logFileThatCannotBeWrittenFailsTheRun() {
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    const QString path = m_home.filePath("no-such-folder/run.txt");
    const Run run = Cli({"--port", sim.DevicePath(), "--log-file", path, "clear"});
    // The command itself still runs and reports success, yet the run exits 1 because the log could
    // not be saved.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("清除终端屏幕完毕"), qPrintable(run.out));
    // The error names the path it tried to write.
    QVERIFY2(run.err.contains("未能保存通信日志 " + path + "："), qPrintable(run.err));
}

void TestCli::baudWaitConnectsOnceTheTerminalRestarts() {
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A config folder of its own, so the remembered rate does not reach the other tests.
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config-wait"));
    env.insert("XDG_RUNTIME_DIR", m_home.path());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VKT_CLI_PATH), {"--port", sim.DevicePath(), "--log", "baud", "57600", "--wait"});
    // Waits until the simulator holds the new rate or the tool has already exited; on failure the
    // tool's error output is shown.
    QTRY_VERIFY2(sim.Snapshot().state.pendingRate == 57600 || cli.state() == QProcess::NotRunning,
                 qPrintable(QString::fromUtf8(cli.readAllStandardError())));
    // The tool must still be running, waiting for the restart.
    QVERIFY2(cli.state() == QProcess::Running, qPrintable(QString::fromUtf8(cli.readAllStandardError())));
    // The tool keeps waiting while the terminal has not restarted.
    QTest::qWait(1500);
    QCOMPARE(cli.state(), QProcess::Running);
    // Restarting applies the pending rate.
    sim.Restart();
    QVERIFY(cli.waitForFinished(30000));
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(cli.exitCode() == 0, qPrintable(err));
    QVERIFY2(out.contains("请重新启动终端；重启后将以 57600 连接"), qPrintable(out));
    QVERIFY2(out.contains("终端已以 57600 连接"), qPrintable(out));
    // The next run connects at once at the new rate: one information query.
    const Run run = Cli({"--port", sim.DevicePath(), "--log", "clear"}, m_home.filePath("config-wait"));
    QCOMPARE(run.exitCode, 0);
    // Exactly one information query means no search through other rates.
    QCOMPARE(run.err.count("> FD 03"), 1);
}

void TestCli::baudChangeIsFollowedByLaterRuns() {
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    Run run = Cli({"--port", sim.DevicePath(), "baud", "57600"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("设置终端波特率完毕"));
    QVERIFY(run.out.contains("重新启动终端"));
    // The new rate is first pending, then becomes current with the restart.
    QTRY_COMPARE(sim.Snapshot().state.pendingRate, 57600);
    sim.Restart();
    QTRY_COMPARE(sim.Snapshot().state.rate, 57600);
    // The rate is remembered: the next run connects at 57600 without being told.
    run = Cli({"--port", sim.DevicePath(), "--log", "clear"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count("> FD 03"), 1);
    // With the terminal at 57600, pc-baud 115200 exits 1 and pc-baud 57600 succeeds.
    run = Cli({"--port", sim.DevicePath(), "pc-baud", "115200"});
    QCOMPARE(run.exitCode, 1);
    run = Cli({"--port", sim.DevicePath(), "pc-baud", "57600"});
    QCOMPARE(run.exitCode, 0);
    // The settings file under the test's default config folder holds 57600.
    QSettings settings(m_home.filePath("config/ZKW/VKT-LCD.conf"), QSettings::IniFormat);
    QCOMPARE(settings.value("Settings/Baud").toInt(), 57600);
}

void TestCli::settingsThatCannotBeWrittenFailTheRun_data() {
    QTest::addColumn<QString>("limit");
    QTest::newRow("full file system") << "full";
    // The lock file takes the last free page: the settings file itself is emptied
    // by a write that reports no error, and must come back.
    QTest::newRow("file system with one page free") << "page";
    QTest::newRow("file size limit") << "size";
}

// A rate the tool cannot remember is a failure: the next run would not find the terminal.
void TestCli::settingsThatCannotBeWrittenFailTheRun() {
    QFETCH(QString, limit);
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    QTemporaryDir home;
    FullFileSystem disk;
    // The size limit needs no mount; if a full file system cannot be mounted, the test is skipped,
    // not failed.
    if (limit != "size" && !disk.Mount(home.path(), error)) {
        QSKIP(qPrintable(error));
    }
    const QString file = home.filePath("ZKW/VKT-LCD.conf");
    QVERIFY(QDir(home.path()).mkpath("ZKW"));
    // Known content that must still be there, byte for byte, after the failed run.
    const QByteArray old = "[Settings]\nBaud=9600\nPort=COM1\n";
    QFile settings(file);
    QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write(old) == old.size());
    settings.close();
    if (limit != "size") {
        // "page" leaves 4096 bytes free, "full" none.
        QVERIFY2(disk.Fill(limit == "page" ? 4096 : 0, error), qPrintable(error));
    }

    // Only a flag is captured by value, since the lambda runs in the child after fork.
    const Run run = Cli({"--port", sim.DevicePath(), "pc-baud", "115200"}, home.path(), [bySize = limit == "size"] {
        if (bySize) {
            FileSizeLimit::ApplyInChild(16);
        }
    });

    // The run fails, the message names the settings file and the old content is intact.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("未能记住"), qPrintable(run.err));
    QVERIFY2(run.err.contains(file), qPrintable(run.err));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), old);
}

void TestCli::noTerminalFailsWithTheConnectMessage() {
    const Run run = Cli({"--port", "/dev/vkt-no-such-port", "--baud", "9600", "clear"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("无法与终端建立连接"), qPrintable(run.err));
    QVERIFY2(run.err.contains("/dev/vkt-no-such-port"), qPrintable(run.err));
}

void TestCli::pictureAndFontUploads() {
    SimConfig config = TopRateConfig();
    config.delayTimeMs = 2000;
    CSimPty sim{config};
    QString error;
    QVERIFY(sim.Start(error));

    // A 160 x 120 picture on a 320 x 240 terminal is not enlarged: it is centred on the background.
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    const QString picturePath = m_home.filePath("red.png");
    QVERIFY(picture.save(picturePath));
    // Slot 7 with a blue background around the picture.
    Run run = Cli({"--port", sim.DevicePath(), "--baud", kTopBaud, "picture", picturePath, "--slot", "7",
                   "--background", "#0000FF"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("图象发送完毕 " + picturePath + "，已保存到 7 区"), qPrintable(run.out));
    // The slot holds a full-screen image: red at the centre and blue in the corner.
    const QImage slot = sim.Slot(7);
    QCOMPARE(slot.size(), QSize(320, 240));
    QCOMPARE(slot.pixel(160, 120), qRgb(255, 0, 0));
    QCOMPARE(qBlue(slot.pixel(10, 10)), 255);

    // --stretch with no slot: a red pixel near the corner shows the picture filled the whole
    // screen.
    run = Cli({"--port", sim.DevicePath(), "--baud", kTopBaud, "picture", picturePath, "--stretch"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QTRY_COMPARE(sim.Snapshot().screen.pixel(5, 5), qRgb(255, 0, 0));

    QFile font(m_home.filePath("hz16x16.fnt"));
    QVERIFY(font.open(QIODevice::WriteOnly));
    // 1000 bytes of the same value; no --size is given, and the simulator must end with a 16 x 16
    // library.
    font.write(QByteArray(1000, '\x55'));
    font.close();
    run = Cli({"--port", sim.DevicePath(), "--baud", kTopBaud, "font", font.fileName()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("字库发送完毕"), qPrintable(run.out));
    QTRY_VERIFY(sim.Snapshot().state.fontLibraries.contains(QSize(16, 16)));

    // A file with a picture's extension but text inside makes the upload fail with exit 1 and name
    // the file.
    const QString broken = m_home.filePath("broken.png");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    run = Cli({"--port", sim.DevicePath(), "--baud", kTopBaud, "picture", broken});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("打开图象文件错误 " + broken), qPrintable(run.err));
}

void TestCli::uploadArgumentErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // Data functions run after initTestCase, so plain.txt already exists.
    const QString plain = m_home.filePath("plain.txt");
    QTest::newRow("missing picture") << QStringList{"picture", "/nonexistent.png"} << "no such file";
    QTest::newRow("picture slot text") << QStringList{"picture", plain, "--slot", "x"} << "SLOT must be";
    QTest::newRow("picture background without #")
        << QStringList{"picture", plain, "--background", "000000"} << "#RRGGBB";
    QTest::newRow("unknown picture option") << QStringList{"picture", plain, "--zoom"} << "unknown";
    QTest::newRow("glyph size out of range") << QStringList{"font", plain, "--size", "129x16"} << "4 to 128";
    QTest::newRow("font folder") << QStringList{"font", "/tmp"} << "not a readable file";
    QTest::newRow("convert without output") << QStringList{"convert", plain} << "expected IN... OUT";
    QTest::newRow("convert to an unknown type") << QStringList{"convert", plain, "out.txt"} << ".bin, .h or .png";
    QTest::newRow("convert resolution too large")
        << QStringList{"convert", plain, "out.bin", "--resolution", "5000x480"} << "both sides 1 to 4096";
    QTest::newRow("convert bits") << QStringList{"convert", plain, "out.bin", "--bits", "32"} << "16 or 24";
    QTest::newRow("convert two inputs of one name")
        << QStringList{"convert", plain, plain, "out"} << "both be written to";
    QTest::newRow("convert byte order") << QStringList{"convert", plain, "out.bin", "--byte-order", "network"}
                                        << "\"network\" is not one of be, le";
    QTest::newRow("convert channel order") << QStringList{"convert", plain, "out.bin", "--channel-order", "grb"}
                                           << "\"grb\" is not one of rgb, bgr";
    QTest::newRow("convert unknown preset") << QStringList{"convert", plain, "out.bin", "--preset", "nothing"}
                                            << "no preset \"nothing\" is saved";
}

void TestCli::uploadArgumentErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = Cli(arguments);
    // Argument errors exit 2 like other usage errors; only the reason is checked.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
}

void TestCli::convertWritesWhatTheUploadSends() {
    const QString picture = m_home.filePath("gradient.png");
    QVERIFY(DitherGradient(400, 200).save(picture));
    SimConfig config = TopRateConfig();
    config.delayTimeMs = 2000;
    config.maxPictures = 4;
    CSimPty sim{config};
    QString error;
    QVERIFY(sim.Start(error));

    // Two option sets, defaults and dithering on green; each is converted to a file and uploaded
    // to slot 1 with the same options, and the two byte streams must match.
    const QList<QStringList> optionSets = {{}, {"--dither", "--background", "#00FF00"}};
    for (int i = 0; i < optionSets.size(); ++i) {
        const QStringList& options = optionSets[i];
        const QString bin = m_home.filePath(QStringLiteral("gradient-%1.bin").arg(i));
        Run run = Cli(QStringList{"convert", picture, bin, "--resolution", "320x240", "--bits", "16"} + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("图象已导出 " + bin), qPrintable(run.out));
        run = Cli(QStringList{"--port", sim.DevicePath(), "--baud", kTopBaud, "picture", picture, "--slot", "1"} +
                  options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // 320 x 240 pixels at two bytes each is 153600 bytes.
        QCOMPARE(FileBytes(bin).size(), 320 * 240 * 2);
        QVERIFY2(FileBytes(bin) == ReceivedBytes(sim.Slot(1)), qPrintable(options.join(' ')));
    }
    // The terminal just used is remembered: without --resolution the bytes are for its screen.
    const Run run = Cli({"convert", picture, m_home.filePath("remembered.bin")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(FileBytes(m_home.filePath("remembered.bin")), FileBytes(m_home.filePath("gradient-0.bin")));
}

void TestCli::convertManyIntoAFolder() {
    const QString red = m_home.filePath("many-red.png");
    const QString broken = m_home.filePath("many-broken.png");
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(red));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString folder = m_home.filePath("exported/firmware");

    // Three inputs and then the output folder last; the folder does not yet exist.
    Run run = Cli({"convert", red, m_home.filePath("plain.txt"), broken, folder, "--format", "h", "--resolution",
                   "16x8", "--bits", "24"});

    // Exit 1 because two inputs failed, while the red picture is still converted.
    QCOMPARE(run.exitCode, 1);
    const QString header = QString::fromUtf8(FileBytes(folder + "/many-red.h"));
    // 16 x 8 pixels at 3 bytes each gives 384 bytes; the hyphen in the file name becomes an
    // underscore in the array name.
    QVERIFY2(header.contains("static const uint8_t many_red[384]"), qPrintable(header.left(400)));
    QVERIFY(header.contains("#define MANY_RED_BITS_PER_PIXEL 24"));
    QVERIFY2(run.err.contains("打开图象文件错误 " + broken + "："), qPrintable(run.err));
    QVERIFY2(run.err.contains("打开图象文件错误 " + m_home.filePath("plain.txt") + "："), qPrintable(run.err));
    // No header is left for an input that failed.
    QVERIFY(!QFile::exists(folder + "/many-broken.h"));
}

void TestCli::convertIntoAMissingFolder_data() {
    QTest::addColumn<QString>("out");
    QTest::newRow("trailing slash") << "new-a/";
    QTest::newRow("no extension") << "new-b";
    QTest::newRow("nested") << "new-c/deeper/";
}

void TestCli::convertIntoAMissingFolder() {
    QFETCH(QString, out);
    const QString picture = m_home.filePath("to-folder.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(picture));
    const Run run = Cli({"convert", picture, m_home.filePath(out), "--resolution", "4x4", "--bits", "16"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The missing folder is created and the output takes the input's name with .bin: 4 x 4 pixels
    // at two bytes each is 32 bytes.
    QCOMPARE(FileBytes(QDir(m_home.filePath(out)).filePath("to-folder.bin")).size(), 4 * 4 * 2);
}

void TestCli::sidewaysPhotoArrivesUpright() {
    const QString photo = m_home.filePath("sideways.jpg");
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SidewaysJpeg());
    file.close();
    SimConfig config = TopRateConfig();
    config.delayTimeMs = 2000;
    CSimPty sim{config};
    QString error;
    QVERIFY(sim.Start(error));

    const Run run = Cli(
        {"--port", sim.DevicePath(), "--baud", kTopBaud, "picture", photo, "--slot", "0", "--background", "#000000"});

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Upright the photo is 200 x 400: 120 x 240 in the middle of the screen, red above blue.
    const QImage screen = sim.Slot(0).convertToFormat(QImage::Format_RGB32);
    // Upright the photo is 200 x 400; fit to 240 rows it scales by 0.6 to 120 x 240, spanning
    // columns 100 to 219, so (160, 60) is red, (160, 180) blue and column 90 lies in the black
    // background.
    QVERIFY(qRed(screen.pixel(160, 60)) > 200 && qBlue(screen.pixel(160, 60)) < 60);
    QVERIFY(qBlue(screen.pixel(160, 180)) > 200 && qRed(screen.pixel(160, 180)) < 60);
    QCOMPARE(screen.pixel(90, 120), qRgb(0, 0, 0));
}

void TestCli::slotsAboveOneByte_data() {
    QTest::addColumn<int>("slot");
    // 255 is the largest single-byte slot; the rest need a second byte.
    for (const int slot : {255, 256, 300, 511}) {
        QTest::newRow(qPrintable(QString::number(slot))) << slot;
    }
}

void TestCli::slotsAboveOneByte() {
    QFETCH(int, slot);
    SimConfig config;
    // 512 slots, and a 16 x 8 screen keeps each upload short.
    config.maxPictures = 512;
    config.resolution = QSize(16, 8);
    config.delayTimeMs = 1000;
    CSimPty sim{config};
    QString error;
    QVERIFY(sim.Start(error));
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    const QString path = m_home.filePath("blue.png");
    QVERIFY(picture.save(path));
    const QString number = QString::number(slot);

    Run run = Cli({"--port", sim.DevicePath(), "save", number});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // save writes into the slot even beyond 255.
    QVERIFY(!sim.Slot(slot).isNull());
    run = Cli({"--port", sim.DevicePath(), "picture", path, "--slot", number});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(sim.Slot(slot).pixel(3, 3), qRgb(0, 0, 255));
    run = Cli({"--port", sim.DevicePath(), "--log", "show", number});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The slot is written as two zero-padded upper-case hex bytes, high first: 300 gives 01 2C.
    QVERIFY2(run.err.contains(QStringLiteral("> FD 30 00 02 %1 %2 DD CC BB AA")
                                  .arg(slot >> 8, 2, 16, QLatin1Char('0'))
                                  .arg(slot & 0xFF, 2, 16, QLatin1Char('0'))
                                  .toUpper()),
             qPrintable(run.err));
    // 512 is one past the last slot of this simulator.
    run = Cli({"--port", sim.DevicePath(), "picture", path, "--slot", "512"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("图象编号无效 (0-511)"), qPrintable(run.err));
}

void TestCli::publishedSimulatorByItsShortName() {
    // Set in the test's own process so the publisher works under the same runtime folder that Cli
    // gives the tool.
    qputenv("XDG_RUNTIME_DIR", m_home.path().toUtf8());
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    CSimPortPublisher publisher;
    QVERIFY2(publisher.Publish(sim.DevicePath(), error), qPrintable(error));
    // The tool is given only the published name, not the device path.
    const Run run = Cli({"--port", publisher.LinkName(), "clear"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

void TestCli::terminalGoneDuringAnUpload() {
    SimConfig config;
    config.baud = 9600;
    config.throttle = true;
    config.resolution = QSize(64, 48); // 6 KB: several seconds on the line
    CSimPty sim{config};
    QString error;
    QVERIFY(sim.Start(error));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0));
    const QString path = m_home.filePath("green.png");
    QVERIFY(picture.save(path));

    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the config folder is set; the other variables are inherited.
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VKT_CLI_PATH), {"--port", sim.DevicePath(), "--baud", "9600", "picture", path});
    // Waits up to 10 s until over 500 bytes have arrived, then removes the terminal mid-upload.
    QTRY_VERIFY_WITH_TIMEOUT(sim.Snapshot().state.uploadReceived > 500, 10000);
    sim.Stop();
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    // The message names the lost device.
    QVERIFY2(err.contains(QStringLiteral("终端连接已断开（%1：设备已移除）").arg(sim.DevicePath())), qPrintable(err));
}

void TestCli::portRefusedForPermission() {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    // Switching users needs root and the setpriv program; otherwise the test is skipped.
    if (::geteuid() != 0 || setpriv.isEmpty()) {
        QSKIP("runs the tool as another user, which needs root and setpriv");
    }
    CSimPty sim{SimConfig{}};
    QString error;
    QVERIFY(sim.Start(error));
    QTemporaryDir home;
    // The temporary folder is opened to other users so the other user can reach the copied tool.
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The build may lie in a folder only root enters (a clone in /root): the other
    // user runs a copy of the tool, with its commands module where it looks for it,
    // from the temporary folder.
    const QString tool = home.filePath("bin/vkt-lcd-cli");
    // The module's place comes from build definitions; cleanPath removes any redundant separators
    // or dot parts.
    const QString module = QDir::cleanPath(home.filePath("bin/" VKT_CLI_MODULE_FOLDER "/" VKT_CLI_MODULE_FILE));
    // Both files are copied and made readable and executable by others.
    for (const auto& [from, to] : {std::pair{QStringLiteral(VKT_CLI_PATH), tool},
                                   std::pair{QStringLiteral(VKT_CLI_MODULE_PATH), module}}) {
        QVERIFY(QDir().mkpath(QFileInfo(to).path()));
        QVERIFY(QFile::copy(from, to));
        QVERIFY(QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // Switches real user and group ids and drops supplementary groups, so the process lacks the
    // group that may open the port.
    const QStringList asOtherUser = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    QProcess reach;
    // A first run with --help checks the other user can start the copy at all; if it cannot, the
    // test is skipped rather than failed.
    reach.start(setpriv, asOtherUser + QStringList{tool, "--help"});
    if (!reach.waitForFinished(30000) || reach.exitCode() != 0) {
        QSKIP(qPrintable(
            QStringLiteral("user 65534 cannot run the tool from %1 (exit %2)").arg(home.path()).arg(reach.exitCode())));
    }
    QProcess cli;
    // env sets the config and runtime folders inside the other user's process.
    cli.start(setpriv,
              asOtherUser + QStringList{"env", "XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path(), tool,
                                        "--port", sim.DevicePath(), "clear"});
    QVERIFY(cli.waitForFinished(30000));
    // The run fails with the group advice, and without the message for a port held by other
    // software.
    QCOMPARE(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("请把当前用户加入 dialout 组后重新登录")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("很可能已经被其它软件占用")), qPrintable(err));
}

QTEST_MAIN(TestCli)
#include "test_cli.moc"

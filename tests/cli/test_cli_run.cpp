// "vkt-lcd-cli run" as a user runs it: one terminal or several at once, exit
// status, the step lines, and what the terminals hold afterwards.
#include "../batch/BatchFileText.h"
#include "../batch/WaveFile.h"
#include "../views/ViewTestSupport.h"

#include "Ser2netBridge.h"
#include "resources/StringTable.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Captured result of one tool run. exitCode stays -1 when the tool hung or did not exit normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The fields of one CSV line: quoted fields may hold commas and doubled quotes.
QStringList CsvFields(const QString& line) {
    // Starts with one empty field, so an empty line yields one field rather than none. Example:
    // a,"b,""c""" gives a and b,"c".
    QStringList fields(1);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes, a doubled quote adds one quote character and skips its twin.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.last() += c;
            ++i;
        } else if (c == '"') {
            // A lone quote only toggles quoting and is not kept in the field.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

// Converted to RGB32 so comparisons with PNG pictures are not upset by a difference in pixel
// format alone.
QImage SlotImage(CSimPty& sim, int slot) {
    return sim.Slot(slot).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestCliRun : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QProcessEnvironment Environment() const { return PrivateHomeEnvironment(m_home); }
    // Every run gets the private-home environment, so the tool never reads the user's real
    // settings.
    Run Cli(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral(VKT_CLI_PATH), arguments);
        // A tool that hangs or crashes has no exit code.
        const bool exited = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
        return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString Batch(const QString& name, const QStringList& elements) {
        // Batch files are written inside the temporary home, next to the pictures the tests save
        // there.
        return WriteBatchFile(m_home.filePath(name), elements);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void aBatchRunsOnOneTerminal();
    void aBatchFindsItsPictureBesideIt();
    void aBatchRunsOnTwoTerminalsAtOnce();
    void aBatchRunsThroughANetworkSerialPort();
    void aTerminalThatFailsDoesNotStopTheOthers();
    void aSoundStepPlaysThroughTheSoundModule();
    void outcomes_data();
    void outcomes();
    void ctrlCStopsTheRun_data();
    void ctrlCStopsTheRun();
    void stepLinesKeepTheFilesNumbers();
    void reportRecordsEachTerminal_data();
    void reportRecordsEachTerminal();
    void jsonLinesParse();
};

void TestCliRun::aBatchRunsOnOneTerminal() {
    const auto sim = StartSimulator(TopRateConfig());
    const QImage picture = PatternPicture(320, 240);
    const QString picturePath = SavePicture(picture, m_home.filePath("one.png"));
    const QString batch = Batch("one.obf", EndToEndBatch(picturePath));

    // --no-sound is given, yet the sound step still reports ok with a wave path that does not
    // exist.
    const Run run =
        Cli({"--port", sim->DevicePath(), "--baud", QString::number(kTopTestBaud), "run", batch, "--no-sound"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Five step lines and a summary. Numbering follows the batch file: step 3 prints no line, and
    // the summary counts five done.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "step 1 ClearScreen: " + LoadString(20550));
    QCOMPARE(lines[1],
             QStringLiteral("step 2 SendPicture \"%1\" slot 3: 图象发送完毕 %1，已保存到 3 区").arg(picturePath));
    QCOMPARE(lines[2], "step 4 ShowText 100,100 8x16 \"Hi\": " + LoadString(20620));
    QCOMPARE(lines[3], QStringLiteral("step 5 Sound \"/nonexistent/ding.wav\": ok"));
    QCOMPARE(lines[4], "step 6 SetColor #FF0000 #0000FF: " + LoadString(20630));
    QCOMPARE(lines[5], QStringLiteral("5 done, completed"));

    QCOMPARE(SlotImage(*sim, 3), picture);
    const SimSnapshot shown = sim->Snapshot();
    // The 16x16 area at 100,100 differs from the stored picture, showing that the text step drew
    // over the screen.
    QVERIFY(shown.screen.copy(100, 100, 16, 16) !=
            picture.copy(100, 100, 16, 16).convertToFormat(shown.screen.format()));
    // Foreground red and background blue, from the SetColor step's #FF0000 and #0000FF.
    QCOMPARE(qRed(shown.state.foreground), 255);
    QCOMPARE(qBlue(shown.state.background), 255);
}

void TestCliRun::aBatchFindsItsPictureBesideIt() {
    // The batch and its picture were moved together into a folder the tool is not started in.
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("moved/batch")));
    const QImage picture = PatternPicture(320, 240);
    SavePicture(picture, m_home.filePath("moved/batch/logo.png"));
    // The batch names its picture only as "logo.png". The tool runs in the test's own working
    // folder, so the path has to be resolved against the batch file's folder.
    const QString batch = WriteBatchFile(m_home.filePath("moved/batch/moved.obf"), EndToEndBatch("logo.png"));
    const auto sim = StartSimulator(TopRateConfig());

    const Run run =
        Cli({"--port", sim->DevicePath(), "--baud", QString::number(kTopTestBaud), "run", batch, "--no-sound"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    QCOMPARE(SlotImage(*sim, 3), picture);
}

void TestCliRun::aBatchRunsThroughANetworkSerialPort() {
    const auto sim = StartSimulator(TopRateConfig());
    // The bridge serves the simulator's device over the network. Its URL is passed as the port
    // instead of the device path.
    const CSer2netBridge bridge(sim->DevicePath(), kTopTestBaud);
    const QImage picture = PatternPicture(320, 240);
    const QString picturePath = SavePicture(picture, m_home.filePath("net.png"));
    const QString batch = Batch("net.obf", EndToEndBatch(picturePath));

    const Run run = Cli({"--port", bridge.Url(), "--baud", QString::number(kTopTestBaud), "run", batch, "--no-sound"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.endsWith(QStringLiteral("5 done, completed\n")), qPrintable(run.out));
    QCOMPARE(SlotImage(*sim, 3), picture);
}

void TestCliRun::aBatchRunsOnTwoTerminalsAtOnce() {
    const auto first = StartSimulator(TopRateConfig());
    const auto second = StartSimulator(TopRateConfig());
    const QImage picture = PatternPicture(320, 240);
    const QString batch = Batch("two.obf", EndToEndBatch(SavePicture(picture, m_home.filePath("two.png"))));

    const Run run =
        Cli({"--port", first->DevicePath(), "--port", second->DevicePath(), "--baud", QString::number(kTopTestBaud),
             "--log-file", m_home.filePath("two.csv"), "run", batch, "--no-sound"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    for (CSimPty* sim : {first.get(), second.get()}) {
        QVERIFY(run.out.contains(sim->DevicePath() + ": step 2 SendPicture"));
        // Each terminal's traffic in a file of its own, named after its device.
        QFile log(m_home.filePath("two-" + QFileInfo(sim->DevicePath()).fileName() + ".csv"));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QString csv = QString::fromUtf8(log.readAll());
        QVERIFY2(csv.contains(",sent,发送图象到区,区=3，宽=320，高=240,,,,14,"), qPrintable(csv.left(2000)));
        QVERIFY(csv.contains(",received,区号回显,区=3,,"));
        QVERIFY(run.out.contains(
            QRegularExpression(QRegularExpression::escape(sim->DevicePath()) + "\\s+5\\s+completed\\n")));
        QCOMPARE(SlotImage(*sim, 3), picture);
    }
    const SimSnapshot a = first->Snapshot();
    const SimSnapshot b = second->Snapshot();
    // Both terminals ran the same batch, so their screens and colours must match exactly.
    QCOMPARE(a.screen, b.screen);
    QCOMPARE(a.state.foreground, b.state.foreground);
    QCOMPARE(a.state.background, b.state.background);
}

void TestCliRun::aTerminalThatFailsDoesNotStopTheOthers() {
    // The default simulator configuration is used, and a baud of 115200 is given explicitly on the
    // command line.
    const auto sim = StartSimulator();
    const QString missing = m_home.filePath("no-such-device");
    const QString batch =
        Batch("fail.obf", {"<ClearScreen/>", "<ShowText Font=\"1048584\" Position=\"0\" Text=\"x\"/>"});

    const Run run = Cli({"--port", missing, "--port", sim->DevicePath(), "--baud", "115200", "run", batch});
    // One terminal failing makes the whole run exit 1, while the other still completes its two
    // steps.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.out.contains(QRegularExpression(QRegularExpression::escape(sim->DevicePath()) + "\\s+2\\s+completed\\n")),
        qPrintable(run.out));
    QVERIFY2(run.out.contains(QRegularExpression(QRegularExpression::escape(missing) + "\\s+0\\s+no terminal\\n")),
             qPrintable(run.out));
    QVERIFY(run.err.contains(missing + ": " + LoadString(20531)));
}

// The tool links no audio library; the sound step loads the module that plays it.
// A sound as the last step ends the run while the audio library still reads the
// file: the tool must still exit, at once and cleanly.
void TestCliRun::aSoundStepPlaysThroughTheSoundModule() {
    const auto sim = StartSimulator();
    const QString wave = WriteShortWave(m_home.filePath("ding.wav"));
    QVERIFY(!wave.isEmpty());
    const QString batch = Batch("sound.obf", {"<ClearScreen/>", QStringLiteral("<Sound Path=\"%1\"/>").arg(wave)});

    // Repeated three times because a race at the end of the run, with the audio library still
    // reading the file, need not show on every attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Run run = Cli({"--port", sim->DevicePath(), "run", batch});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("step 2 Sound \"%1\": ok").arg(wave)), qPrintable(run.out));
        QVERIFY2(!run.err.contains(QStringLiteral("不能播放声音")), qPrintable(run.err));
    }
}

void TestCliRun::outcomes_data() {
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    // Exit code 1 rows cover step failures and cancellation; exit code 2 rows cover a file or
    // option rejected before any step runs.
    QTest::addColumn<QString>("expected"); // in stderr for a failure, else in stdout

    const QString text = "<ShowText Font=\"1048584\" Position=\"0\" Text=\"again\"/>";
    QTest::newRow("a missing picture stops at its step")
        << QStringList{"<ClearScreen/>", "<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"/nonexistent.png\"/>",
                       "<ClearScreen/>"}
        << QStringList() << 1 << "step 2 SendPicture \"/nonexistent.png\": 打开图象文件错误 /nonexistent.png";
    QTest::newRow("a missing font stops at its step")
        << QStringList{"<SendFont Size=\"1048592\" Path=\"/nonexistent16x16.bin\"/>"} << QStringList() << 1
        << "step 1 SendFont \"/nonexistent16x16.bin\" 16x16: 打开字库文件错误";
    QTest::newRow("a message answered Cancel ends the run")
        << QStringList{"<Message Text=\"go on?\"/>", "<ClearScreen/>"} << QStringList{"--answer", "cancel"} << 1
        << "0 done, cancelled at step 1";
    QTest::newRow("a message answered OK goes on")
        << QStringList{"<Message Text=\"go on?\"/>", "<ClearScreen/>"} << QStringList() << 0 << "2 done, completed";
    QTest::newRow("repeat answers OK the given number of times")
        << QStringList{"<Anchor Name=\"a\"/>", text, "<Repeat Anchor=\"A\" Prompt=\"\"/>"}
        << QStringList{"--repeat", "2"} << 0 << "9 done, completed";
    // A step the terminal cannot do is reported as skipped in its own line. The run still exits 0,
    // and the skip is counted apart from "done".
    QTest::newRow("a step the terminal cannot do is skipped in its place")
        << QStringList{"<SetMode Mode=\"1\"/>", "<ClearScreen/>"} << QStringList() << 0
        << "step 1 SetMode: skipped (terminal has no working modes)\nstep 2 ClearScreen: " + LoadString(20550) +
               "\n1 done, 1 skipped, completed\n";
    QTest::newRow("a file for another resolution does not load")
        << QStringList{"RES 800x480", "<ClearScreen/>"} << QStringList() << 2 << LoadString(20705);
    QTest::newRow("unknown answer") << QStringList{"<ClearScreen/>"} << QStringList{"--answer", "maybe"} << 2
                                    << "--answer takes ok or cancel";
    QTest::newRow("negative repeat") << QStringList{"<ClearScreen/>"} << QStringList{"--repeat", "-1"} << 2
                                     << "--repeat must be 0 or more";
}

void TestCliRun::outcomes() {
    QFETCH(QStringList, elements);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    // Static, so one simulator serves every data row and stays running between rows.
    static const auto sim = StartSimulator();
    QString batch;
    // "RES 800x480" is a marker, not a batch element. The remaining elements are written into a
    // file declared for 800x480, which the 320x240 default simulator does not match.
    if (elements.first() == "RES 800x480") {
        batch = WriteBatchFile(m_home.filePath("res.obf"), elements.mid(1), 800, 480);
    } else {
        batch = Batch("outcome.obf", elements);
    }
    const Run run = Cli(QStringList{"--port", sim->DevicePath(), "run", batch} + options);
    QCOMPARE(run.exitCode, exitCode);
    // Failures are looked for on stderr and successes on stdout. The message shows both streams if
    // the text is missing.
    const QString& stream = exitCode == 0 ? run.out : run.err;
    QVERIFY2(stream.contains(expected), qPrintable(run.out + "\n---\n" + run.err));
}

void TestCliRun::ctrlCStopsTheRun_data() {
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("expected");

    // A 30-second pause, long enough that finishing within the 20-second wait below shows the
    // interrupt cut it short.
    QTest::newRow("during a pause: the pause ends at once")
        << QStringList{"<ClearScreen/>", "<Pause Elapse=\"30000\"/>", "<ClearScreen/>"} << 115200
        << "interrupted at step 2";
    // 153,600 bytes at 38,400 baud take 40 seconds.
    QTest::newRow("during an upload: the upload is aborted")
        << QStringList{"<ClearScreen/>", "<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"PICTURE\"/>",
                       "<ClearScreen/>"}
        << 38400 << "step 2 SendPicture";
}

void TestCliRun::ctrlCStopsTheRun() {
    QFETCH(QStringList, elements);
    QFETCH(int, baud);
    QFETCH(QString, expected);

    SimConfig config;
    config.baud = baud;
    // Throttling makes the simulator take bytes at the set baud, so the 38400-baud upload is still
    // running when the signal arrives.
    config.throttle = true;
    const auto sim = StartSimulator(config);
    const QString picture = SavePicture(PatternPicture(320, 240), m_home.filePath("slow.png"));
    const QString batch = Batch("interrupt.obf", elements.replaceInStrings("PICTURE", picture));

    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(QStringLiteral(VKT_CLI_PATH),
                  {"--port", sim->DevicePath(), "--baud", QString::number(baud), "run", batch});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    // Output is gathered until step 1 is reported (up to 10 seconds). The 500 ms wait that follows
    // lets step 2 begin before SIGINT is sent.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("step 1 "), 10000);
    QTest::qWait(500);
    ::kill(pid_t(process.processId()), SIGINT);
    // An aborted upload ends once the bytes already handed to the line have gone out.
    QVERIFY(process.waitForFinished(20000));
    out += process.readAllStandardOutput();
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 130 is the shell convention for a process ended by SIGINT: 128 + 2.
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2((QString::fromUtf8(out) + err).contains(expected), qPrintable(QString::fromUtf8(out) + err));
    // The run stops at the interrupted step, so step 3 is never started.
    QVERIFY(!out.contains("step 3"));
}

void TestCliRun::stepLinesKeepTheFilesNumbers() {
    SimConfig config;
    config.resolution = QSize(32, 24);
    // A terminal with built-in fonts makes the SendFont step skip, so its nonexistent path causes
    // no failure.
    config.hardFont = 1;
    const auto sim = StartSimulator(config);
    const QString picture = SavePicture(PatternPicture(32, 24), m_home.filePath("small.png"));
    const QString batch = WriteBatchFile(
        m_home.filePath("numbers.obf"),
        {"<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"" + picture + "\"/>", "<SavePicture ID=\"99\"/>",
         "<SendFont Size=\"1048592\" Path=\"/nonexistent16x16.bin\"/>", "<ClearScreen/>"},
        32, 24);

    const Run run = Cli({"--port", sim->DevicePath(), "run", batch, "--no-sound"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // SavePicture (step 2) prints no line of its own. Slot 99 lies outside 0-63, so the picture is
    // reported as shown, not stored, and the line keeps step 1's number.
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("step 1 SendPicture \"%1\" shown, not stored (slot 99 is not one of the "
                                         "terminal's slots 0-63): 图象发送完毕 %1")
                              .arg(picture),
                          "step 3 SendFont: skipped (terminal has built-in fonts)",
                          "step 4 ClearScreen: " + LoadString(20550), "2 done, 1 skipped, completed"}));
}

QTEST_MAIN(TestCliRun)
#include "test_cli_run.moc"

void TestCliRun::reportRecordsEachTerminal_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("JSON Lines") << "results.jsonl";
    QTest::newRow("CSV") << "results.csv";
}

// Two runs into one results file: a passed terminal and a missing one each time;
// the second run only appends.
void TestCliRun::reportRecordsEachTerminal() {
    QFETCH(QString, name);
    const auto sim = StartSimulator();
    const QString batch =
        Batch("report.obf", {"<ClearScreen/>", "<SendFont Size=\"1048592\" Path=\"/nonexistent16x16.bin\"/>"});
    const QString okBatch = Batch("report-ok.obf", {"<ClearScreen/>"});
    const QString missing = m_home.filePath("no-such-port");
    const QString report = m_home.filePath(name);
    // Any report left by an earlier data row is removed, so this test's two runs are the only
    // records.
    QFile::remove(report);

    // The exit code is ignored here; the missing port makes this run fail. Only the records it
    // writes matter.
    Cli({"--port", sim->DevicePath(), "--port", missing, "--baud", "115200", "run", okBatch, "--report", report});
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    const Run second = Cli({"--port", sim->DevicePath(), "run", batch, "--report", report});
    QCOMPARE(second.exitCode, 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    // The second run must append: the file still starts with the first run's bytes.
    QVERIFY(all.startsWith(first));

    QList<QVariantMap> records;
    const QList<QByteArray> lines = all.split('\n');
    if (name.endsWith(".jsonl")) {
        for (const QByteArray& line : lines) {
            if (!line.isEmpty()) {
                // Empty lines, such as the one after the final newline, are skipped.
                records.append(QJsonDocument::fromJson(line).object().toVariantMap());
            }
        }
    } else {
        const QStringList header = CsvFields(QString::fromUtf8(lines[0]).trimmed());
        QCOMPARE(header.first(), "time");
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList fields = CsvFields(QString::fromUtf8(lines[i]).trimmed());
            // Lines whose field count differs from the header's, such as the empty last line, are
            // dropped.
            if (fields.size() == header.size()) {
                QVariantMap record;
                for (qsizetype c = 0; c < header.size(); ++c) {
                    record[header[c]] = fields[c];
                }
                records.append(record);
            }
        }
    }
    // The first run gives a passed record and a no-terminal record, and the second run adds a
    // failed one. Three in all, in that order.
    QCOMPARE(records.size(), 3);
    const QVariantMap& passed = records[0];
    QVERIFY(QDateTime::fromString(passed["time"].toString(), Qt::ISODateWithMs).isValid());
    QCOMPARE(passed["host"].toString(), QSysInfo::machineHostName());
    QCOMPARE(passed["port"].toString(), sim->DevicePath());
    QCOMPARE(passed["version"].toString(), "1.5");
    QCOMPARE(passed["resolution"].toString(), "320x240");
    // The simulator was started with the default configuration, so the reported slot count is the
    // default maxPictures.
    QCOMPARE(passed["slots"].toInt(), SimConfig().maxPictures);
    QCOMPARE(passed["batch_file"].toString(), okBatch);
    QFile batchFile(okBatch);
    QVERIFY(batchFile.open(QIODevice::ReadOnly));
    // The hash is taken over the batch file's bytes on disk, computed the same way here for
    // comparison.
    QCOMPARE(passed["batch_sha256"].toString(),
             QString::fromLatin1(QCryptographicHash::hash(batchFile.readAll(), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(passed["result"].toString(), "passed");
    QCOMPARE(passed["failed_step"].toInt(), 0);
    QVERIFY(passed.contains("duration_ms"));

    QCOMPARE(records[1]["port"].toString(), missing);
    QCOMPARE(records[1]["result"].toString(), "no terminal");
    // A terminal that never answered has no resolution to report.
    QCOMPARE(records[1]["resolution"].toString(), QString());

    const QVariantMap& failed = records[2];
    QCOMPARE(failed["result"].toString(), "failed");
    // The second batch fails at its SendFont step, step 2, on a default terminal.
    QCOMPARE(failed["failed_step"].toInt(), 2);
    QVERIFY2(failed["failed_step_text"].toString().startsWith("step 2 SendFont"),
             qPrintable(failed["failed_step_text"].toString()));
}

void TestCliRun::jsonLinesParse() {
    const auto sim = StartSimulator();
    const QString batch = Batch("json.obf", {"<ClearScreen/>", "<SetColor Fore=\"255\" Back=\"16711680\"/>"});
    const Run run = Cli({"--port", sim->DevicePath(), "run", batch, "--json"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One JSON object per step for the two steps, then a summary object.
    QCOMPARE(lines.size(), 3);
    const QJsonObject step = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(step["port"].toString(), sim->DevicePath());
    QCOMPARE(step["step"].toInt(), 1);
    QCOMPARE(step["kind"].toString(), "ClearScreen");
    QCOMPARE(step["result"].toString(), "done");
    QVERIFY(step["ms"].toInteger() >= 0);
    QCOMPARE(step["error"].toString(), QString());
    QCOMPARE(QJsonDocument::fromJson(lines[1].toUtf8()).object()["kind"].toString(), "SetColor");
    const QJsonObject summary = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    QCOMPARE(summary["result"].toString(), "passed");
    QCOMPARE(summary["done"].toInt(), 2);
}

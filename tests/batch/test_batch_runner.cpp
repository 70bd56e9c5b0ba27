// The command loop against a scripted host: what it asks of the host, in which
// order, and when the run stops.
#include "batch/BatchRunner.h"

#include "app/ResultReporter.h"
#include "resources/StringTable.h"

#include <QtTest>

#include <deque>
#include <set>

using namespace BATCHCMD;

// Lets a whole command list be a data column for steps and observer.
Q_DECLARE_METATYPE(BATCHCMD::CBatchCmdList)

namespace {

// A host that writes down every call as a line and answers as scripted. The
// settling before each step ("update", "repaint", "wait 60") is kept apart so
// that the tables show what the steps did.
class ScriptedHost : public IBatchRunHost, public IResultReporter {
public:
    // What IsLegacyTerminal answers; with true, a picture followed by a save is sent as two host
    // calls instead of one.
    bool legacy = false;
    // What PortBaud answers; a SetPCBaud record with this rate is reported as set without calling
    // SetPcBaud.
    int portBaud = 115200;
    // Kinds WhySkipped reports as unusable. SetBaud adds SetMode here during a run.
    std::set<CmdKind> unavailable;
    std::set<QString> failing;      // operations that answer false, by their line's first word
    std::deque<bool> repeatAnswers; // answers in order; Cancel once they run out
    bool messageAnswer = true;
    int waitsBeforeStop = -1; // the stop is requested during this wait, counted from 1; -1: never
    // Every call in order, settling included; Steps() removes the settling.
    QStringList events;

    // The host is its own reporter, so reported results land in the same event list, between the
    // operations.
    IResultReporter& Reporter() override { return *this; }
    // SendFont is given BuiltInFonts; any other unusable kind is given NoWorkingModes.
    SkipReason WhySkipped(CmdKind kind) override {
        if (unavailable.count(kind) == 0) {
            return SkipReason::None;
        }
        return kind == CmdKind::SendFont ? SkipReason::BuiltInFonts : SkipReason::NoWorkingModes;
    }
    // True only once the count has reached 0. Wait decrements positive counts only, so -1 never
    // stops; with 4, the fourth Wait brings it to 0.
    bool StopRequested() override { return waitsBeforeStop == 0; }
    QString LastReportText() override { return lastReport; }
    void UpdateCommandStates() override { events << "update"; }
    void Wait(int ms) override {
        events << QStringLiteral("wait %1").arg(ms);
        if (waitsBeforeStop > 0) {
            --waitsBeforeStop;
        }
    }
    // Each question takes the next scripted answer; once they run out it answers false, which the
    // runner treats as Cancel.
    bool AskRepeat(const QString& text) override {
        events << "repeat " + text;
        if (repeatAnswers.empty()) {
            return false;
        }
        const bool answer = repeatAnswers.front();
        repeatAnswers.pop_front();
        return answer;
    }
    // Goes through Op so that "message" in failing can fail it; otherwise returns messageAnswer.
    bool ShowMessage(const QString& text) override { return Op("message " + text) && messageAnswer; }
    // Only logged; a sound never fails.
    void PlaySound(const QString& path) override { events << "sound " + path; }
    // The slot shows whether a following save was merged: 3 when merged, -1 for a plain upload.
    bool SendPictureFile(const QString& path, bool keep, quint32 background, int slot) override {
        return Op(QStringLiteral("picture %1 keep %2 bk %3 slot %4").arg(path).arg(keep).arg(background).arg(slot));
    }
    bool SendFont(const QString& path, CmdSize size) override {
        return Op(QStringLiteral("font %1 %2x%3").arg(path).arg(size.width).arg(size.height));
    }
    bool IsLegacyTerminal() override { return legacy; }
    int PortBaud() override { return portBaud; }
    bool SetPcBaud(int baud) override { return Op(QStringLiteral("pcbaud %1").arg(baud)); }
    bool SetMode(int mode) override { return Op(QStringLiteral("mode %1").arg(mode)); }
    bool SetBaud(int baud) override {
        // A terminal found again at its new rate reports no working modes until asked.
        unavailable.insert(CmdKind::SetMode);
        // SetMode is marked unusable before the result is known, so a later SetMode is skipped
        // whether or not the change succeeds.
        return Op(QStringLiteral("baud %1").arg(baud));
    }
    bool ClearScreen() override { return Op("clear"); }
    bool SavePicture(int slot) override { return Op(QStringLiteral("save %1").arg(slot)); }
    bool ShowPicture(int slot) override { return Op(QStringLiteral("show %1").arg(slot)); }
    bool ClearPicture(int slot) override { return Op(QStringLiteral("delete %1").arg(slot)); }
    bool ClearAllPictures() override { return Op("delete-all"); }
    bool ShowText(const TextRecord& t) override {
        return Op(
            QStringLiteral("text %1,%2 %3x%4 %5").arg(t.x).arg(t.y).arg(t.font.width).arg(t.font.height).arg(t.text));
    }
    bool SetColor(const ColorPair& c) override {
        return Op(QStringLiteral("color %1 %2").arg(c.foreground).arg(c.background));
    }

    // Relies on ResultKind running 0 to 3 in the order plain, info, success, failure. The text is
    // kept for LastReportText.
    void ShowResultText(ResultKind kind, const QString& text) override {
        static const char* const kinds[] = {"plain", "info", "success", "failure"};
        events << QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(kind)]), text);
        lastReport = text;
    }
    // Begin and end bracket a pause in the expected logs.
    void BeginWait() override { events << "begin-wait"; }
    void EndWait() override { events << "end-wait"; }
    void RepaintMainWindow() override { events << "repaint"; }

    // The events without the settling before each step.
    QStringList Steps() const {
        // Only the exact run update, repaint, wait 60 is dropped. A pause's own repaint followed
        // by wait 0 is kept, because no update comes before it.
        QStringList steps;
        for (qsizetype i = 0; i < events.size(); ++i) {
            // Near the end mid returns fewer than three entries, which never equals the run.
            if (events.mid(i, 3) == QStringList{"update", "repaint", "wait 60"}) {
                // Together with the loop's increment this skips all three entries.
                i += 2;
                continue;
            }
            steps << events[i];
        }
        return steps;
    }

private:
    // A call fails when the first word of its line is in failing; for example "pcbaud 7" fails
    // when failing holds pcbaud.
    bool Op(const QString& line) {
        events << line;
        return failing.count(line.section(' ', 0, 0)) == 0;
    }

    QString lastReport;
};

// Writes down what the loop tells an observer: "start 3", "done 3 with 4" (a
// merged save), "skipped 2 (3)" (the reason's code), "failed 1: text", "left 900".
class RecordingObserver : public IBatchRunObserver {
public:
    QStringList events;

    // The number is the record's 1-based position in the list, so skipped and merged records keep
    // their places.
    void StepStarted(const BatchStep& step) override { events << QStringLiteral("start %1").arg(step.number); }
    // Relies on StepOutcome running done, failed, cancelled, skipped, stopped from 0. A merged
    // save's number, the skip reason code and any reason text are appended.
    void StepEnded(const BatchStep& step, const StepResult& result) override {
        static const char* const outcomes[] = {"done", "failed", "cancelled", "skipped", "stopped"};
        QString line = QStringLiteral("%1 %2").arg(QLatin1String(outcomes[int(result.outcome)])).arg(step.number);
        if (step.mergedNumber != 0) {
            line += QStringLiteral(" with %1").arg(step.mergedNumber);
        }
        if (result.skipped != SkipReason::None) {
            line += QStringLiteral(" (%1)").arg(int(result.skipped));
        }
        if (!result.reason.isEmpty()) {
            line += ": " + result.reason;
        }
        events << line;
    }
    // Called before each slice of a pause with the time still to wait, e.g. 1000 and then 900 for
    // a 1000 ms pause.
    void PauseRemaining(const BatchStep&, int remainingMs) override {
        events << QStringLiteral("left %1").arg(remainingMs);
    }
};

CBatchCmdData Rec(CmdKind kind) {
    return CBatchCmdData::OfKind(kind);
}
CBatchCmdData Clear() {
    return Rec(CmdKind::ClearScreen);
}
// Fixed keep and background values make the host line predictable: "keep 1 bk 255".
CBatchCmdData Picture(const QString& path) {
    CBatchCmdData r = Rec(CmdKind::SendPicture);
    r.path = path;
    r.keepAspectRatio = 1;
    r.bkColor = 255;
    return r;
}
CBatchCmdData Slot(CmdKind kind, int id) {
    CBatchCmdData r = Rec(kind);
    r.id = id;
    return r;
}
CBatchCmdData Save(int id) {
    return Slot(CmdKind::SavePicture, id);
}
CBatchCmdData Pause(int ms) {
    CBatchCmdData r = Rec(CmdKind::Pause);
    r.elapse = ms;
    return r;
}
CBatchCmdData Anchor(const QString& name) {
    CBatchCmdData r = Rec(CmdKind::Anchor);
    r.name = name;
    return r;
}
// The default prompt shows in the log as "repeat again?"; an empty prompt makes the runner ask the
// standard question instead.
CBatchCmdData Repeat(const QString& anchor, const QString& prompt = QStringLiteral("again?")) {
    CBatchCmdData r = Rec(CmdKind::Repeat);
    r.anchor = anchor;
    r.prompt = prompt;
    return r;
}
CBatchCmdData Message(const QString& text) {
    CBatchCmdData r = Rec(CmdKind::Message);
    r.message = text;
    return r;
}
CBatchCmdData Baud(CmdKind kind, int baud) {
    CBatchCmdData r = Rec(kind);
    r.baud = baud;
    return r;
}
CBatchCmdData Mode(int mode) {
    CBatchCmdData r = Rec(CmdKind::SetMode);
    r.mode = mode;
    return r;
}
// Fixed position and size give lines such as "text 40,20 8x16 x".
CBatchCmdData Text(const QString& text) {
    CBatchCmdData r = Rec(CmdKind::ShowText);
    r.position = {40, 20};
    r.font = {8, 16};
    r.text = text;
    return r;
}
CBatchCmdData Color(quint32 fore, quint32 back) {
    CBatchCmdData r = Rec(CmdKind::SetColor);
    r.fore = fore;
    r.back = back;
    return r;
}
// The 16x32 size appears in the host line as "16x32".
CBatchCmdData Font(const QString& path) {
    CBatchCmdData r = Rec(CmdKind::SendFont);
    r.path = path;
    r.size = {16, 32};
    return r;
}
CBatchCmdData Sound(const QString& path) {
    CBatchCmdData r = Rec(CmdKind::Sound);
    r.path = path;
    return r;
}

} // namespace

class TestBatchRunner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void eachStepIsPrecededByAnUpdateARepaintAndSixtyMilliseconds();
    void observer_data();
    void observer();
    void anchorsAreFoundFromTheHeadRegardlessOfCase();
};

void TestBatchRunner::steps_data() {
    QTest::addColumn<CBatchCmdList>("list");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QList<bool>>("repeatAnswers");
    QTest::addColumn<bool>("messageAnswer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("completed");

    // Texts the runner reports around a pause, and the question it asks when a repeat has no
    // prompt, loaded so that the rows do not depend on the table's wording.
    const QString pausing = LoadString(20165);
    const QString idle = "plain " + LoadString(57345);
    const QString standardQuestion = "repeat " + LoadString(20164);
    const QList<bool> none;

    // A picture followed directly by a save, on a terminal that is not legacy, becomes a single
    // upload into slot 3, with no separate save call.
    QTest::newRow("picture then save: one upload into the slot")
        << CBatchCmdList{Picture("a.png"), Save(3), Clear()} << false << QStringList() << none << true
        << QStringList{"picture a.png keep 1 bk 255 slot 3", "clear"} << true;
    QTest::newRow("picture then save on a handshake-only terminal: two steps")
        << CBatchCmdList{Picture("a.png"), Save(3)} << true << QStringList() << none << true
        << QStringList{"picture a.png keep 1 bk 255 slot -1", "save 3"} << true;
    // Anything between the two, even a zero pause, prevents merging.
    QTest::newRow("a pause between picture and save: no merging")
        << CBatchCmdList{Picture("a.png"), Pause(0), Save(3)} << false << QStringList() << none << true
        << QStringList{"picture a.png keep 1 bk 255 slot -1",
                       "begin-wait",
                       "info " + pausing,
                       "repaint",
                       "wait 0",
                       idle,
                       "end-wait",
                       "save 3"}
        << true;
    // The slot is not checked against the terminal before the upload.
    QTest::newRow("merged slot beyond the terminal's slots goes to the upload and the run goes on")
        << CBatchCmdList{Picture("a.png"), Save(5000), Clear()} << false << QStringList() << none << true
        << QStringList{"picture a.png keep 1 bk 255 slot 5000", "clear"} << true;
    // When the upload fails, the merged save has no call of its own, the clear never runs, and the
    // run returns false.
    QTest::newRow("a picture that fails stops the run, its save included")
        << CBatchCmdList{Picture("missing.png"), Save(3), Clear()} << false << QStringList{"picture"} << none << true
        << QStringList{"picture missing.png keep 1 bk 255 slot 3"} << false;

    // Answers true, true, false: the text runs three times. Cancel at a repeat only ends the
    // looping, so the run goes on to save 1 and completes.
    QTest::newRow("repeat jumps back to an anchor of other case until Cancel")
        << CBatchCmdList{Clear(), Anchor("loop"), Text("x"), Repeat("LOOP"), Save(1)} << false << QStringList()
        << QList<bool>{true, true, false} << true
        << QStringList{"clear",         "text 40,20 8x16 x", "repeat again?", "text 40,20 8x16 x",
                       "repeat again?", "text 40,20 8x16 x", "repeat again?", "save 1"}
        << true;
    // A repeat may jump forward; the clear in between is skipped, and an anchor makes no host call
    // of its own.
    QTest::newRow("a forward jump skips the records in between")
        << CBatchCmdList{Repeat("end"), Clear(), Anchor("End"), Text("y")} << false << QStringList()
        << QList<bool>{true} << true << QStringList{"repeat again?", "text 40,20 8x16 y"} << true;
    // Both anchors match "a", and the earlier one is the jump target. The second question finds no
    // answer left, counts as Cancel, and the list ends.
    QTest::newRow("the first matching anchor wins")
        << CBatchCmdList{Anchor("a"), Text("1"), Anchor("A"), Text("2"), Repeat("a")} << false << QStringList()
        << QList<bool>{true} << true << QStringList{"text 40,20 8x16 1", "text 40,20 8x16 2", "repeat again?",
                                                    "text 40,20 8x16 1", "text 40,20 8x16 2", "repeat again?"}
        << true;
    QTest::newRow("OK at a repeat whose anchor is missing continues after it")
        << CBatchCmdList{Clear(), Repeat("nowhere"), Save(1)} << false << QStringList() << QList<bool>{true} << true
        << QStringList{"clear", "repeat again?", "save 1"} << true;
    // An empty repeat target matches the unnamed anchor, and an empty prompt is asked as the
    // standard question.
    QTest::newRow("unnamed anchor and repeat with the standard question")
        << CBatchCmdList{Anchor(""), Clear(), Repeat("", "")} << false << QStringList() << QList<bool>{true, false}
        << true << QStringList{"clear", standardQuestion, "clear", standardQuestion} << true;

    // An empty message makes no host call, so messageAnswer false has no effect.
    QTest::newRow("an empty message shows nothing") << CBatchCmdList{Message(""), Clear()} << false << QStringList()
                                                    << none << false << QStringList{"clear"} << true;
    // Unlike a repeat, Cancel at a message stops the run, which returns false.
    QTest::newRow("Cancel at a message stops the run")
        << CBatchCmdList{Message("stop?"), Clear()} << false << QStringList() << none << false
        << QStringList{"message stop?"} << false;
    QTest::newRow("pause 0 reports, is painted, then waits and goes idle")
        << CBatchCmdList{Pause(0)} << false << QStringList() << none << true
        << QStringList{"begin-wait", "info " + pausing, "repaint", "wait 0", idle, "end-wait"} << true;
    // A negative pause makes no calls at all, not even the begin/end bracket.
    QTest::newRow("a negative pause does nothing")
        << CBatchCmdList{Pause(-1), Clear()} << false << QStringList() << none << true << QStringList{"clear"} << true;

    // 115200 equals the port's rate, so only the success text appears.
    QTest::newRow("PC rate already set: reported without touching the port")
        << CBatchCmdList{Baud(CmdKind::SetPCBaud, 115200)} << false << QStringList() << none << true
        << QStringList{"success " + LoadString(20542)} << true;
    QTest::newRow("PC rate changed") << CBatchCmdList{Baud(CmdKind::SetPCBaud, 9600), Clear()} << false << QStringList()
                                     << none << true
                                     << QStringList{"pcbaud 9600", "success " + LoadString(20542), "clear"} << true;
    QTest::newRow("PC rate the port cannot take stops the run")
        << CBatchCmdList{Baud(CmdKind::SetPCBaud, 7), Clear()} << false << QStringList{"pcbaud"} << none << true
        << QStringList{"pcbaud 7", "failure " + LoadString(20543)} << false;
    // A failed terminal rate change adds no report line here; the run just stops.
    QTest::newRow("a failing terminal baud change stops the run")
        << CBatchCmdList{Clear(), Baud(CmdKind::SetBaud, 9600), Text("never")} << false << QStringList{"baud"} << none
        << true << QStringList{"clear", "baud 9600"} << false;
    // After the rate change the host marks SetMode unusable, so Mode(0) is skipped without any
    // call and the run still completes.
    QTest::newRow("availability is asked per record: no working modes after a rate change")
        << CBatchCmdList{Mode(1), Baud(CmdKind::SetBaud, 9600), Mode(0)} << false << QStringList() << none << true
        << QStringList{"mode 1", "baud 9600"} << true;
    // The 450 ms wait after a colour change also follows a failure; the run then stops before the
    // clear.
    QTest::newRow("the colour wait follows a failed colour change too")
        << CBatchCmdList{Color(255, 0), Clear()} << false << QStringList{"color"} << none << true
        << QStringList{"color 255 0", "wait 450"} << false;
    QTest::newRow("font and sound are handed to the host")
        << CBatchCmdList{Font("f16x32.bin"), Sound("ding.wav")} << false << QStringList() << none << true
        << QStringList{"font f16x32.bin 16x32", "sound ding.wav"} << true;
}

void TestBatchRunner::steps() {
    QFETCH(CBatchCmdList, list);
    QFETCH(bool, legacy);
    QFETCH(QStringList, failing);
    QFETCH(QList<bool>, repeatAnswers);
    QFETCH(bool, messageAnswer);
    QFETCH(QStringList, expected);
    QFETCH(bool, completed);

    ScriptedHost host;
    host.legacy = legacy;
    // QtTest columns hold QList types; the host wants std containers.
    host.failing = std::set<QString>(failing.begin(), failing.end());
    host.repeatAnswers.assign(repeatAnswers.begin(), repeatAnswers.end());
    host.messageAnswer = messageAnswer;
    // RunBatchCommands returns whether the whole list ran; host calls are compared with the
    // settling removed.
    QCOMPARE(RunBatchCommands(list, host), completed);
    QCOMPARE(host.Steps(), expected);
}

void TestBatchRunner::eachStepIsPrecededByAnUpdateARepaintAndSixtyMilliseconds() {
    ScriptedHost host;
    // With HardFont set, a font step never reaches the loop's settling or the host.
    host.unavailable.insert(CmdKind::SendFont);
    // The unusable font between the two adds nothing, so the clear's settling directly follows the
    // colour's wait 450.
    QVERIFY(RunBatchCommands({Color(1, 2), Font("f.bin"), Clear()}, host));
    QCOMPARE(host.events, (QStringList{"update", "repaint", "wait 60", "color 1 2", "wait 450", "update", "repaint",
                                       "wait 60", "clear"}));
}

void TestBatchRunner::observer_data() {
    QTest::addColumn<CBatchCmdList>("list");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<int>("waitsBeforeStop");
    QTest::addColumn<QStringList>("seen");       // by the observer
    QTest::addColumn<QStringList>("operations"); // by the host, without the settling
    // Summary order: ending outcome, step the run ended at (0 when it ran to the end), steps done,
    // steps skipped.
    QTest::addColumn<QList<int>>("summary");     // ending, end step, done, skipped

    CBatchCmdData unread = Font("f16x32.bin");
    // A record that carries its own skip reason.
    unread.unavailable = SkipReason::BuiltInFonts;
    const QString pausing = "info " + LoadString(20165);
    const QString idle = "plain " + LoadString(57345);

    // Done counts 3: the clear, the upload with its merged save, and the text. The font is skipped
    // once with code 3 and gets no start.
    QTest::newRow("the file's numbers, a skipped font in its place, a merged save with its own")
        << CBatchCmdList{Clear(), Font("f.bin"), Picture("a.png"), Save(3), Text("t")} << QStringList() << -1
        << QStringList{"start 1", "done 1", "skipped 2 (3)", "start 3", "done 3 with 4", "start 5", "done 5"}
        << QStringList{"clear", "picture a.png keep 1 bk 255 slot 3", "text 40,20 8x16 t"}
        << QList<int>{int(StepOutcome::Done), 0, 3, 1};
    QTest::newRow("a record loaded unread is skipped whatever the terminal says now")
        << CBatchCmdList{unread, Clear()} << QStringList() << -1 << QStringList{"skipped 1 (3)", "start 2", "done 2"}
        << QStringList{"clear"} << QList<int>{int(StepOutcome::Done), 0, 1, 1};
    // The observer's failure reason is the text the runner reported; the run ends at step 2 with
    // one step done.
    QTest::newRow("a failed step ends the run with what it reported")
        << CBatchCmdList{Clear(), Baud(CmdKind::SetPCBaud, 7), Clear()} << QStringList{"pcbaud"} << -1
        << QStringList{"start 1", "done 1", "start 2", "failed 2: " + LoadString(20543)}
        << QStringList{"clear", "pcbaud 7", "failure " + LoadString(20543)}
        << QList<int>{int(StepOutcome::Failed), 2, 1, 0};
    // Trace with 4: the settling waits of steps 1 and 2 bring the count to 2, then the pause runs
    // in 100 ms slices, and the second slice reaches 0. The idle text and end-wait still follow
    // before step 2 ends as stopped.
    QTest::newRow("a stop during a pause cuts it short and runs nothing more")
        << CBatchCmdList{Clear(), Pause(1000), Clear()} << QStringList() << 4
        << QStringList{"start 1", "done 1", "start 2", "left 1000", "left 900", "stopped 2"}
        << QStringList{"clear", "begin-wait", pausing, "repaint", "wait 100", "wait 100", idle, "end-wait"}
        << QList<int>{int(StepOutcome::Stopped), 2, 1, 0};
    // The first settling wait reaches 0, so step 1 ends as stopped before clear is sent and
    // nothing reaches the host.
    QTest::newRow("a stop while a step settles ends it before it reaches the terminal")
        << CBatchCmdList{Clear(), Text("never")} << QStringList() << 1 << QStringList{"start 1", "stopped 1"}
        << QStringList() << QList<int>{int(StepOutcome::Stopped), 1, 0, 0};
}

void TestBatchRunner::observer() {
    QFETCH(CBatchCmdList, list);
    QFETCH(QStringList, failing);
    QFETCH(int, waitsBeforeStop);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, operations);
    QFETCH(QList<int>, summary);

    ScriptedHost host;
    // SendFont is unusable for every row here, as if the terminal had built-in fonts.
    host.unavailable.insert(CmdKind::SendFont);
    host.failing = std::set<QString>(failing.begin(), failing.end());
    host.waitsBeforeStop = waitsBeforeStop;
    RecordingObserver observer;
    const BatchRunSummary result = RunBatchSteps(list, host, observer);
    QCOMPARE(observer.events, seen);
    QCOMPARE(host.Steps(), operations);
    // Compared as one list so a mismatch shows all four values together.
    QCOMPARE((QList<int>{int(result.ending), result.endStep, result.done, result.skipped}), summary);
}

void TestBatchRunner::anchorsAreFoundFromTheHeadRegardlessOfCase() {
    const CBatchCmdList list{Clear(), Anchor(""), Anchor("Loop"), Anchor("loop")};
    // The search starts at the head and ignores case, so "LOOP" finds "Loop" at index 2 before
    // "loop" at 3.
    QCOMPARE(std::distance(list.begin(), FindAnchor(list, u"LOOP")), 2);
    // The empty name finds the unnamed anchor.
    QCOMPARE(std::distance(list.begin(), FindAnchor(list, u"")), 1);
    // With no match the list's end is returned.
    QVERIFY(FindAnchor(list, u"other") == list.end());
}

// Runs under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestBatchRunner)
#include "test_batch_runner.moc"

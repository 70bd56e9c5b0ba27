/*
 * Runs a batch file on one or more terminals for the "run" command. ParseRun checks the run's own
 * options and the file, then returns an Action whose session calls RunSession. RunSession picks
 * the ports (every enumerated port with --all-ports, otherwise each --port) and builds the
 * answerer and sound player that all terminals share. It then runs one terminal on the caller's
 * console with an upload monitor, or hands several to RunSideBySide, which gives each its own
 * thread and console and prints a table. For each terminal, RunOnTerminal wires a CDevLink to the
 * stop token, uploads and traffic log, runs the batch, and DescribeOutcome turns the result into
 * text and an exit code.
 */
#include "CliBatchRun.h"

#include "CliArguments.h"
#include "CliConnector.h"
#include "CliConsole.h"
#include "CliStepLines.h"
#include "CliTrafficLog.h"
#include "CliUploadMonitor.h"

#include "app/SettingsStore.h"
#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"
#include "batch/BatchSoundPlayer.h"
#include "batch/RunRecords.h"
#include "batch/TerminalRun.h"
#include "link/DevLink.h"
#include "link/LinkFailures.h"
#include "resources/StringTable.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

using namespace BATCHCMD;

// The codes grow with severity, so qMax over several outcomes keeps the worst: usage 2 over failed
// 1 over ok 0.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Filled by ParseRun. repeats is how many Repeat questions are answered OK when nobody is asked on
// the terminal.
struct RunRequest {
    QString file;
    bool answerOk = true;
    int repeats = 0;
    bool sound = true;
    QString reportFile; // empty: no results file
    bool json = false;
};

// The batch file reader's refusals as failure lines.
class CConsoleAlerts : public IBatchFileAlerts {
public:
    explicit CConsoleAlerts(CConsole& console) : m_console(console) {}
    void ShowBatchFileError(int messageId) override { m_console.ShowResult(ResultKind::Failure, messageId); }

private:
    CConsole& m_console;
};

// How a run on one terminal ended.
struct TerminalOutcome {
    QString port;
    int steps = 0;
    // Starts as failed, so the early stages of DescribeOutcome that set no code end as failures.
    int exitCode = kExitFailed;
    QString result;
    // The run stopped an upload midway: the terminal waits for the rest until restarted.
    bool restartAdvised = false;
    RunRecord record;
};

// Waits for a line on stdin; false when a stop was asked for first.
bool WaitForAnswer(const CStopToken& stop) {
    // Only stdin is watched, for readable input.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!stop.IsRequested()) {
        // Each wait lasts at most kCheckMs, so a stop request is noticed within that time even
        // with no input.
        const int ready = ::poll(&input, 1, CStopToken::kCheckMs);
        // The signal that asks for the stop may land here, before the token is set: look again.
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
    return false;
}

// The questions of Message and Repeat steps, once for every terminal of the run:
// asked on the terminal (Enter = OK, q = Cancel) when one runs interactively,
// otherwise answered by the options, each answer noted on stderr.
class CCliQuestions {
public:
    CCliQuestions(CConsole& console, const RunRequest& request, bool interactive, const CStopToken& stop)
        : m_console(console), m_request(request), m_interactive(interactive), m_stop(stop),
          m_repeatsLeft(request.repeats) {}

    // Without a terminal, Message questions get answerOk. Repeat questions get OK while
    // m_repeatsLeft is above zero, counting down: with --repeat 2 the first two are OK and the
    // third is Cancel.
    bool Ask(Question question, const QString& text) {
        if (m_interactive) {
            return AskOnTerminal(text);
        }
        bool ok = m_request.answerOk;
        if (question == Question::Repeat) {
            ok = m_repeatsLeft > 0;
            m_repeatsLeft -= ok ? 1 : 0;
        }
        m_console.Note(text + (ok ? QStringLiteral(" -> OK") : QStringLiteral(" -> Cancel")));
        return ok;
    }

private:
    // Enter answers OK, "q" Cancel; the end of the input or Ctrl+C count as Cancel.
    bool AskOnTerminal(const QString& text) {
        m_console.Note(text);
        // The prompt goes to stderr, like the notes, so stdout keeps only results.
        std::fputs("[Enter = OK, q = Cancel] ", stderr);
        std::fflush(stderr);
        if (!WaitForAnswer(m_stop)) {
            std::fputc('\n', stderr);
            return false;
        }
        char line[256];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            // Clearing end of input lets a later question try stdin again instead of failing at
            // once.
            std::clearerr(stdin);
            return false;
        }
        // Any line other than "q" or "Q" after trimming answers OK, an empty line included.
        return QString::fromLocal8Bit(line).trimmed().compare(QLatin1String("q"), Qt::CaseInsensitive) != 0;
    }

    CConsole& m_console;
    const RunRequest& m_request;
    bool m_interactive;
    const CStopToken& m_stop;
    int m_repeatsLeft;
};

// The command-line tool's side of one terminal: connecting as every command does,
// a line per step on the terminal's console.
class CCliTerminalSide : public ITerminalRunSide {
public:
    CCliTerminalSide(const GlobalOptions& options, CSettingsStore& settings, CConsole& console, const RunRequest& request)
        : m_options(options), m_settings(settings), m_console(console), m_request(request), m_alerts(console) {}

    bool Connect(CDevLink& link) override {
        // emplace replaces any connector from an earlier call and binds the new one to this link.
        m_connector.emplace(link, m_console, m_settings);
        return m_connector->Connect(m_options);
    }
    IResultReporter& Reporter() override { return m_console; }
    IBatchFileAlerts& Alerts() override { return m_alerts; }
    IBatchRunObserver& Observer(const CDevLink& link, CStepReporter& steps, const CBatchCmdList&) override {
        // Stays empty without --json. DescribeOutcome reads it back through JsonPort for the
        // summary.
        m_jsonPort = m_request.json ? link.Port().DevicePath() : QString();
        m_lines.emplace(m_console, steps, link, m_jsonPort);
        return *m_lines;
    }
    // Before Observer has been called there are no step lines, and the text is empty.
    QString EndingStepText() override { return m_lines ? m_lines->EndingStepText() : QString(); }

    bool RememberFailed() const { return m_connector && m_connector->RememberFailed(); }
    const QString& JsonPort() const { return m_jsonPort; }

private:
    const GlobalOptions& m_options;
    CSettingsStore& m_settings;
    CConsole& m_console;
    const RunRequest& m_request;
    CConsoleAlerts m_alerts;
    std::optional<CConnector> m_connector;
    std::optional<CStepLines> m_lines;
    QString m_jsonPort;
};

// What one terminal needs besides the request: where its lines go, who watches
// its uploads (nullptr: nobody), and what stops it.
struct TerminalSetup {
    // One of these is built for each terminal. shared and stop are the same for all terminals of a
    // run.
    CConsole& console;
    IUploadMonitor* uploads;
    TerminalRunShared& shared;
    const CStopToken& stop;
};

// The tool's words for how the run on one terminal ended, and its exit code.
void DescribeOutcome(const RunRequest& request, const CCliTerminalSide& side, const TerminalRunOutcome& run,
                     CConsole& console, TerminalOutcome& outcome) {
    // The first three stages return early, leaving steps at 0.
    switch (run.stage) {
    case TerminalRunOutcome::Stage::NoTerminal:
        outcome.result = QStringLiteral("no terminal");
        return;
    case TerminalRunOutcome::Stage::Interrupted:
        outcome.result = QStringLiteral("interrupted while connecting");
        console.Note(outcome.result);
        return;
    case TerminalRunOutcome::Stage::NotLoaded:
        console.Note(QStringLiteral("%1: the batch file was not loaded").arg(request.file));
        // A batch file that would not load is a usage error, code 2.
        outcome.exitCode = kExitUsage;
        outcome.result = QStringLiteral("file not loaded");
        return;
    case TerminalRunOutcome::Stage::Ran:
        break;
    }
    const BatchRunSummary& summary = run.summary;
    // A terminal that could not be remembered fails the run: the next run would not find it.
    const bool remembered = !side.RememberFailed();
    outcome.steps = summary.done;
    // OK needs both a completed run and a remembered terminal.
    outcome.exitCode = summary.Completed() && remembered ? kExitOk : kExitFailed;
    outcome.result = EndingText(summary);
    if (summary.skipped > 0) {
        outcome.result += QStringLiteral(", %1 skipped").arg(summary.skipped);
    }
    outcome.restartAdvised = run.restartAdvised;
    QString text = SummaryText(summary);
    if (summary.Completed() && !remembered) {
        outcome.result += QStringLiteral(", terminal not remembered");
        text += QStringLiteral(", terminal not remembered");
    }
    // With --json only the summary JSON is printed, so the plain text line, including its
    // "terminal not remembered", is not.
    if (request.json) {
        console.Print(SummaryJson(side.JsonPort(), summary));
        return;
    }
    // A good ending goes to stdout through Print; any other goes to stderr as a note.
    outcome.exitCode == kExitOk ? console.Print(text) : console.Note(text);
}

TerminalOutcome RunOnTerminal(const RunRequest& request, const GlobalOptions& options, const TerminalSetup& setup) {
    // Each call has its own settings store and link, so the threads of a side-by-side run share
    // neither.
    CSettingsStore settings;
    const protocol::ProtocolConstants constants = protocol::LoadProtocolConstants(settings.Settings());
    CDevLink link(constants);
    link.SetStopToken(&setup.stop);
    link.SetUploadMonitor(setup.uploads);
    CTrafficOutput traffic(options, setup.console, constants);
    link.SetTrafficSink(traffic.Sink());
    CCliTerminalSide side(options, settings, setup.console, request);
    const TerminalRunOutcome run = RunBatchOnTerminal(link, options.port, setup.shared, side);
    TerminalOutcome outcome;
    outcome.record = run.record;
    DescribeOutcome(request, side, run, setup.console, outcome);
    // The traffic log is finished whatever the outcome, but its failure replaces the result only
    // of a run that was otherwise OK.
    if (!traffic.Finish(link.Port().DevicePath()) && outcome.exitCode == kExitOk) {
        outcome.exitCode = kExitFailed;
        outcome.result = QStringLiteral("log not saved");
    }
    // RunSideBySide overwrites this with the port's friendly name for its table.
    outcome.port = options.port;
    return outcome;
}

// Appends the run's records when a results file was asked for: the exit code, failed when it was not written.
int WriteReport(const RunRequest& request, const std::vector<TerminalOutcome>& outcomes, CConsole& console,
                int exitCode) {
    if (request.reportFile.isEmpty()) {
        return exitCode;
    }
    std::vector<RunRecord> records;
    for (const TerminalOutcome& outcome : outcomes) {
        records.push_back(outcome.record);
    }
    QString error;
    if (!AppendRunRecords(request.reportFile, records, error)) {
        console.Note(error);
        // qMax keeps a usage code of 2 instead of lowering it to failed.
        return qMax(exitCode, kExitFailed);
    }
    return exitCode;
}

// Every terminal in a thread of its own with its own link; one failing never stops the others.
int RunSideBySide(const RunRequest& request, const GlobalOptions& options, const QList<PortListEntry>& ports,
                  CConsole& console, TerminalRunShared& shared, const CStopToken& stop) {
    // Sized before the threads start, and each thread writes only its own slot.
    std::vector<TerminalOutcome> outcomes(size_t(ports.size()));
    RunOnEveryTerminal(int(ports.size()), [&](int i) {
        // Every terminal gets a copy of the options narrowed to its own port, with its own log
        // file named by PortLogFile.
        GlobalOptions own = options;
        own.port = ports[i].devicePath;
        if (!own.logFile.isEmpty()) {
            own.logFile = PortLogFile(options.logFile, own.port);
        }
        own.ports = {own.port};
        own.allPorts = false;
        // Each console prefixes its lines with the port's friendly name so the lines of the
        // threads can be told apart.
        CConsole ownConsole(options.quiet);
        ownConsole.SetLinePrefix(ports[i].friendlyName + QStringLiteral(": "));
        // No upload monitor here: progress from several threads would share one stderr.
        outcomes[size_t(i)] = RunOnTerminal(request, own, {ownConsole, nullptr, shared, stop});
        outcomes[size_t(i)].port = ports[i].friendlyName;
    });
    // At least 4, the width of the "port" heading. The negative field width in arg left-aligns the
    // names to the longest one.
    int width = 4;
    for (const TerminalOutcome& outcome : outcomes) {
        width = qMax(width, int(outcome.port.size()));
    }
    console.Print(QStringLiteral("%1  steps  result").arg(QStringLiteral("port"), -width));
    int exitCode = kExitOk;
    for (const TerminalOutcome& outcome : outcomes) {
        console.Print(QStringLiteral("%1  %2  %3").arg(outcome.port, -width).arg(outcome.steps, 5).arg(outcome.result));
        exitCode = qMax(exitCode, outcome.exitCode);
    }
    // Restart advice is printed after the table, one note for each terminal that needs it.
    for (const TerminalOutcome& outcome : outcomes) {
        if (outcome.restartAdvised) {
            console.Note(QStringLiteral("%1: %2").arg(outcome.port, UploadCutShortText()));
        }
    }
    return WriteReport(request, outcomes, console, exitCode);
}

int RunSession(const RunRequest& request, const GlobalOptions& options, CConsole& console, const CStopToken& stop) {
    // Without a player, shared holds nullptr, which is how --no-sound reaches each terminal.
    std::unique_ptr<CBatchSoundPlayer> sound;
    if (request.sound) {
        sound = std::make_unique<CBatchSoundPlayer>();
    }
    QList<PortListEntry> ports;
    if (options.allPorts) {
        ports = CMyComPort::EnumeratePorts();
        if (ports.isEmpty()) {
            // Message 20531 of the string table, shown as a failure.
            console.ShowResult(ResultKind::Failure, 20531);
            return kExitFailed;
        }
    } else {
        for (const QString& port : options.ports) {
            // A named port serves as both its device path and its friendly name.
            ports.append({port, port});
        }
    }
    // --all-ports runs side by side even when only one port is found. With no --port at all, ports
    // is empty and the single run uses options.port, which is empty, meaning the remembered port.
    const bool sideBySide = ports.size() > 1 || options.allPorts;
    // Several terminals never ask on the terminal: one stdin cannot serve them all.
    CCliQuestions questions(console, request, !sideBySide && ::isatty(STDIN_FILENO) != 0, stop);
    CRunAnswers answers([&questions](Question question, const QString& text) { return questions.Ask(question, text); },
                        stop);
    TerminalRunShared shared{request.file, answers, sound.get()};
    if (sideBySide) {
        return RunSideBySide(request, options, ports, console, shared, stop);
    }
    // Upload progress is drawn only when not quiet and stderr is a terminal. The second flag
    // passes whether --log is on.
    CConsoleUploadMonitor uploads(!options.quiet && ::isatty(STDERR_FILENO) != 0, options.log);
    const TerminalOutcome outcome = RunOnTerminal(request, options, {console, &uploads, shared, stop});
    if (outcome.restartAdvised) {
        console.Note(UploadCutShortText());
    }
    return WriteReport(request, {outcome}, console, outcome.exitCode);
}

} // namespace

std::optional<Action> ParseRun(const QStringList& args, QString& error) {
    if (args.isEmpty()) {
        error = QStringLiteral("missing arguments");
        return std::nullopt;
    }
    RunRequest request;
    // The file is made absolute here, against the current directory at parse time.
    request.file = QFileInfo(args[0]).absoluteFilePath();
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args[i];
        const bool takesValue = option == QLatin1String("--answer") || option == QLatin1String("--repeat") ||
                                option == QLatin1String("--report");
        // Checked before a value is read, as in ParseInvocation.
        if (takesValue && i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        if (option == QLatin1String("--answer")) {
            const QString answer = args[++i];
            if (answer != QLatin1String("ok") && answer != QLatin1String("cancel")) {
                error = QStringLiteral("--answer takes ok or cancel, not \"%1\"").arg(answer);
                return std::nullopt;
            }
            request.answerOk = answer == QLatin1String("ok");
        } else if (option == QLatin1String("--repeat")) {
            // On failure the reason names --repeat.
            const std::optional<int> count = ParseInteger(args[++i], QStringLiteral("--repeat"), error);
            if (!count) {
                return std::nullopt;
            }
            if (*count < 0) {
                error = QStringLiteral("--repeat must be 0 or more");
                return std::nullopt;
            }
            request.repeats = *count;
        } else if (option == QLatin1String("--report")) {
            request.reportFile = QFileInfo(args[++i]).absoluteFilePath();
        } else if (option == QLatin1String("--json")) {
            request.json = true;
        } else if (option == QLatin1String("--no-sound")) {
            request.sound = false;
        } else {
            error = QStringLiteral("unknown run option %1").arg(option);
            return std::nullopt;
        }
    }
    // Checked after the options, so an unknown option is reported before a problem with the file.
    const QFileInfo file(request.file);
    if (!file.isFile() || !file.isReadable()) {
        error = QStringLiteral("%1: %2").arg(request.file, file.exists() ? QStringLiteral("not a readable file")
                                                                         : QStringLiteral("no such file"));
        return std::nullopt;
    }
    Action action;
    // needsTerminal is false because RunSession finds and connects the terminals itself.
    action.needsTerminal = false;
    // The request is captured by copy, so the session still has it after ParseRun returns.
    action.session = [request](const GlobalOptions& options, CConsole& console, const CStopToken& stop) {
        return RunSession(request, options, console, stop);
    };
    return action;
}

} // namespace cli

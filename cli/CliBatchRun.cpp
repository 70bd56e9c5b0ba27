#include "CliBatchRun.h"

#include "CliArguments.h"
#include "CliConnector.h"
#include "CliConsole.h"
#include "CliRunReport.h"
#include "CliStepLines.h"
#include "CliTrafficLog.h"
#include "CliUploadMonitor.h"

#include "app/SettingsStore.h"
#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"
#include "batch/BatchSoundPlayer.h"
#include "fonts/FontLibrary.h"
#include "link/BulkUpload.h"
#include "link/DevCommands.h"
#include "link/LinkFailures.h"
#include "link/SlotCatalogue.h"
#include "pictures/PictureTransfer.h"
#include "resources/StringTable.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cli {

const char* const kRunSynopsis =
    "run FILE.obf [--answer ok|cancel] [--repeat N] [--no-sound] [--report FILE.jsonl|FILE.csv] [--json]";
const char* const kRunDescription =
    "run a batch file, one line per step. Message and Repeat ask on a terminal (Enter = OK, q = Cancel);\n"
    "      otherwise Message answers --answer (ok) and Repeat answers OK --repeat times (0), then Cancel.\n"
    "      With --port more than once or --all-ports every terminal runs it at the same time.\n"
    "      Exit 1 when a step fails or a Message is cancelled, 2 when the file does not load, 130 when Ctrl+C\n"
    "      and 143 when SIGTERM stopped the run (a second Ctrl+C ends the tool at once).\n"
    "      --report appends one record per terminal to a results file (JSON Lines for .jsonl, otherwise CSV);\n"
    "      --json writes the step lines and the summary as JSON objects, one a line";

namespace {

using namespace BATCHCMD;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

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
    int exitCode = kExitFailed;
    QString result;
    // The run stopped an upload midway: the terminal waits for the rest until restarted.
    bool restartAdvised = false;
    RunRecord record;
};

// Waits for a line on stdin; false when a stop was asked for first.
bool WaitForAnswer(const CStopToken& stop) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!stop.IsRequested()) {
        const int ready = ::poll(&input, 1, CStopToken::kCheckMs);
        // The signal that asks for the stop may land here, before the token is set: look again.
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
    return false;
}

// The command-line tool as the host of the command loop: questions on the
// terminal or answered by the options, sleeps that Ctrl+C cuts short.
class CCliRunHost : public CDevCommandsRunHost {
public:
    CCliRunHost(CDevCommands& commands, CStepReporter& steps, CConsole& console, const RunRequest& request,
                bool interactive, CBatchSoundPlayer* sound)
        : CDevCommandsRunHost(commands), m_steps(steps), m_console(console), m_request(request),
          m_interactive(interactive), m_sound(sound), m_repeatsLeft(request.repeats) {}

    QString LastReportText() override { return m_steps.Peek(); }

    void Wait(int milliseconds) override { SleepUnlessStopped(Commands().Link().StopToken(), milliseconds); }

    bool AskRepeat(const QString& text) override {
        if (m_interactive) {
            return Ask(text);
        }
        const bool again = m_repeatsLeft > 0;
        m_repeatsLeft -= again ? 1 : 0;
        m_console.Note(text + (again ? QStringLiteral(" -> OK") : QStringLiteral(" -> Cancel")));
        return again;
    }

    bool ShowMessage(const QString& text) override {
        if (m_interactive) {
            return Ask(text);
        }
        m_console.Note(text + (m_request.answerOk ? QStringLiteral(" -> OK") : QStringLiteral(" -> Cancel")));
        return m_request.answerOk;
    }

    void PlaySound(const QString& path) override {
        if (m_sound != nullptr) {
            m_sound->Play(path);
        }
    }

    bool SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) override {
        const CDevInfo& info = Commands().Link().Info();
        const PictureFit fit{info.width, info.height, info.pixelFormat, background, keepAspect};
        std::optional<CFittedPicture> picture = OpenFittedPicture(path, fit, Reporter());
        return picture && SendFittedPicture(*picture, path, slot, Commands());
    }

    bool SendFont(const QString& path, CmdSize size) override {
        CFontLibrary library;
        return library.LoadFontLibrary(path, size.width, size.height, Reporter()) &&
               library.SendFontLibrary(Commands());
    }

private:
    // Enter answers OK, "q" Cancel; the end of the input or Ctrl+C count as Cancel.
    bool Ask(const QString& text) {
        m_console.Note(text);
        std::fputs("[Enter = OK, q = Cancel] ", stderr);
        std::fflush(stderr);
        const CStopToken* stop = Commands().Link().StopToken();
        if (stop != nullptr && !WaitForAnswer(*stop)) {
            std::fputc('\n', stderr);
            return false;
        }
        char line[256];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            std::clearerr(stdin);
            return false;
        }
        return QString::fromLocal8Bit(line).trimmed().compare(QLatin1String("q"), Qt::CaseInsensitive) != 0;
    }

    CStepReporter& m_steps;
    CConsole& m_console;
    const RunRequest& m_request;
    bool m_interactive;
    CBatchSoundPlayer* m_sound;
    int m_repeatsLeft;
};

// What one terminal needs besides the request: where its lines go, who watches
// its uploads (nullptr: nobody), and what stops it.
struct TerminalSetup {
    CConsole& console;
    IUploadMonitor* uploads;
    bool interactive;
    CBatchSoundPlayer* sound;
    const CStopToken& stop;
};

TerminalOutcome RunConnected(const RunRequest& request, const GlobalOptions& options, CDevLink& link,
                             CSettingsStore& settings, const TerminalSetup& setup) {
    CConsole& console = setup.console;
    TerminalOutcome outcome;
    CConnector connector(link, console, settings);
    if (!connector.Connect(options)) {
        if (!link.StopRequested()) {
            outcome.result = QStringLiteral("no terminal");
            outcome.record.result = outcome.result;
            return outcome;
        }
        outcome.result = QStringLiteral("interrupted while connecting");
        outcome.record.result = QStringLiteral("interrupted");
        console.Note(outcome.result);
        return outcome;
    }
    link.SetUploadMonitor(setup.uploads);
    outcome.record.version = link.Info().versionText;
    outcome.record.width = link.Info().width;
    outcome.record.height = link.Info().height;
    outcome.record.slotCount = link.Info().maxPictures;
    outcome.record.result = QStringLiteral("failed");

    CBatchCmdList list;
    CConsoleAlerts alerts(console);
    if (!LoadBatchFileToRun(list, request.file, link, alerts, console)) {
        console.Note(QStringLiteral("%1: the batch file was not loaded").arg(request.file));
        outcome.exitCode = kExitUsage;
        outcome.result = QStringLiteral("file not loaded");
        return outcome;
    }
    CStepReporter steps;
    CDevCommands commands(link, steps);
    CSlotCatalogue catalogue(link, CSlotCatalogue::DefaultFolder());
    commands.SetSlotCatalogue(&catalogue);
    CCliRunHost host(commands, steps, console, request, setup.interactive, setup.sound);
    const QString jsonPort = request.json ? link.Port().DevicePath() : QString();
    CStepLines lines(console, steps, link, jsonPort);
    const BatchRunSummary summary = RunBatchSteps(list, host, lines);
    // A terminal that could not be remembered fails the run: the next run would not find it.
    const bool remembered = !connector.RememberFailed();
    outcome.record.result = summary.Completed()                      ? QStringLiteral("passed")
                            : summary.ending == StepOutcome::Stopped ? QStringLiteral("interrupted")
                                                                     : QStringLiteral("failed");
    if (!summary.Completed()) {
        outcome.record.failedStep = summary.endStep;
        outcome.record.failedStepText = lines.EndingStepText();
    }
    outcome.steps = summary.done;
    outcome.exitCode = summary.Completed() && remembered ? kExitOk : kExitFailed;
    outcome.result = EndingText(summary);
    if (summary.skipped > 0) {
        outcome.result += QStringLiteral(", %1 skipped").arg(summary.skipped);
    }
    outcome.restartAdvised = summary.ending == StepOutcome::Stopped && link.PayloadCutShort();
    QString text = SummaryText(summary);
    if (summary.Completed() && !remembered) {
        outcome.result += QStringLiteral(", terminal not remembered");
        text += QStringLiteral(", terminal not remembered");
    }
    if (request.json) {
        console.Print(SummaryJson(jsonPort, summary));
        return outcome;
    }
    outcome.exitCode == kExitOk ? console.Print(text) : console.Note(text);
    return outcome;
}

TerminalOutcome RunOnTerminal(const RunRequest& request, const GlobalOptions& options, const TerminalSetup& setup) {
    CSettingsStore settings;
    const protocol::ProtocolConstants constants = protocol::LoadProtocolConstants(settings.Settings());
    CDevLink link(constants);
    link.SetStopToken(&setup.stop);
    CTrafficOutput traffic(options, setup.console, constants);
    link.SetTrafficSink(traffic.Sink());
    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer timer;
    timer.start();
    TerminalOutcome outcome = RunConnected(request, options, link, settings, setup);
    outcome.record.time = started;
    outcome.record.durationMs = timer.elapsed();
    outcome.record.host = HostName();
    outcome.record.port = link.Port().DevicePath().isEmpty() ? options.port : link.Port().DevicePath();
    outcome.record.stableName = StableSerialName(outcome.record.port);
    outcome.record.batchFile = request.file;
    outcome.record.batchSha256 = FileSha256(request.file);
    if (!traffic.Finish(link.Port().DevicePath()) && outcome.exitCode == kExitOk) {
        outcome.exitCode = kExitFailed;
        outcome.result = QStringLiteral("log not saved");
    }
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
        return qMax(exitCode, kExitFailed);
    }
    return exitCode;
}

// Every terminal in a thread of its own with its own link; one failing never stops the others.
int RunSideBySide(const RunRequest& request, const GlobalOptions& options, const QList<PortListEntry>& ports,
                  CConsole& console, CBatchSoundPlayer* sound, const CStopToken& stop) {
    std::vector<TerminalOutcome> outcomes(size_t(ports.size()));
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < ports.size(); ++i) {
        threads.emplace_back([&, i] {
            GlobalOptions own = options;
            own.port = ports[i].devicePath;
            if (!own.logFile.isEmpty()) {
                own.logFile = PortLogFile(options.logFile, own.port);
            }
            own.ports = {own.port};
            own.allPorts = false;
            CConsole ownConsole(options.quiet);
            ownConsole.SetLinePrefix(ports[i].friendlyName + QStringLiteral(": "));
            outcomes[size_t(i)] = RunOnTerminal(request, own, {ownConsole, nullptr, false, sound, stop});
            outcomes[size_t(i)].port = ports[i].friendlyName;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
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
    for (const TerminalOutcome& outcome : outcomes) {
        if (outcome.restartAdvised) {
            console.Note(QStringLiteral("%1: %2").arg(outcome.port, UploadCutShortText()));
        }
    }
    return WriteReport(request, outcomes, console, exitCode);
}

int RunSession(const RunRequest& request, const GlobalOptions& options, CConsole& console, const CStopToken& stop) {
    std::unique_ptr<CBatchSoundPlayer> sound;
    if (request.sound) {
        sound = std::make_unique<CBatchSoundPlayer>();
    }
    QList<PortListEntry> ports;
    if (options.allPorts) {
        ports = CMyComPort::EnumeratePorts();
        if (ports.isEmpty()) {
            console.ShowResult(ResultKind::Failure, 20531);
            return kExitFailed;
        }
    } else {
        for (const QString& port : options.ports) {
            ports.append({port, port});
        }
    }
    if (ports.size() > 1 || options.allPorts) {
        return RunSideBySide(request, options, ports, console, sound.get(), stop);
    }
    const bool interactive = ::isatty(STDIN_FILENO) != 0;
    CConsoleUploadMonitor uploads(!options.quiet && ::isatty(STDERR_FILENO) != 0, options.log);
    const TerminalOutcome outcome =
        RunOnTerminal(request, options, {console, &uploads, interactive, sound.get(), stop});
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
    request.file = QFileInfo(args[0]).absoluteFilePath();
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args[i];
        const bool takesValue = option == QLatin1String("--answer") || option == QLatin1String("--repeat") ||
                                option == QLatin1String("--report");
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
    const QFileInfo file(request.file);
    if (!file.isFile() || !file.isReadable()) {
        error = QStringLiteral("%1: %2").arg(request.file, file.exists() ? QStringLiteral("not a readable file")
                                                                         : QStringLiteral("no such file"));
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    action.session = [request](const GlobalOptions& options, CConsole& console, const CStopToken& stop) {
        return RunSession(request, options, console, stop);
    };
    return action;
}

} // namespace cli

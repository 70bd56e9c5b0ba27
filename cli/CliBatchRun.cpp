#include "CliBatchRun.h"

#include "CliArguments.h"
#include "CliConnector.h"
#include "CliConsole.h"
#include "CliTrafficLog.h"
#include "CliUploadMonitor.h"

#include "app/SettingsStore.h"
#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"
#include "batch/BatchSoundPlayer.h"
#include "fonts/FontLibrary.h"
#include "link/BulkUpload.h"
#include "link/DevCommands.h"
#include "pictures/PictureTransfer.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cli {

const char* const kRunSynopsis = "run FILE.obf [--answer ok|cancel] [--repeat N] [--no-sound]";
const char* const kRunDescription =
    "run a batch file, one line per step. Message and Repeat ask on a terminal (Enter = OK, q = Cancel);\n"
    "      otherwise Message answers --answer (ok) and Repeat answers OK --repeat times (0), then Cancel.\n"
    "      With --port more than once or --all-ports every terminal runs it at the same time.\n"
    "      Exit 1 when a step fails, a Message is cancelled or Ctrl+C stops the run; 2 when the file does not load";

namespace {

using namespace BATCHCMD;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kInterruptCheckMs = 20;
constexpr int kUploadCheckMs = 100;

struct RunRequest {
    QString file;
    bool answerOk = true;
    int repeats = 0;
    bool sound = true;
};

// Set by Ctrl+C: the run stops before its next step.
std::atomic<bool> g_stopRequested{false};

extern "C" void OnRunInterrupt(int) {
    g_stopRequested = true;
}

// Ctrl+C stops the run between steps instead of ending the tool. Without
// SA_RESTART a question waiting on stdin returns at once.
class RunInterruptGuard {
public:
    RunInterruptGuard() {
        g_stopRequested = false;
        struct sigaction action {};
        action.sa_handler = OnRunInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~RunInterruptGuard() { sigaction(SIGINT, &m_previous, nullptr); }
    RunInterruptGuard(const RunInterruptGuard&) = delete;
    RunInterruptGuard& operator=(const RunInterruptGuard&) = delete;

private:
    struct sigaction m_previous {};
};

// Uploads of terminals running side by side: no progress bar, and Ctrl+C aborts each of them.
class CSideBySideUploadMonitor : public IUploadMonitor {
public:
    void Watch(CBulkUpload& job) override {
        job.Resume();
        while (!job.WaitFinished(kUploadCheckMs)) {
            if (g_stopRequested) {
                job.Abort();
            }
        }
    }
    void Progress(UploadMode, int, int) override {}
};

// Keeps what a step reported, for its line.
class CStepReporter : public IResultReporter {
public:
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Info || kind == ResultKind::Success || kind == ResultKind::Failure) {
            m_text = text;
        }
    }
    QString Take() { return std::exchange(m_text, QString()); }

private:
    QString m_text;
};

// The batch file reader's refusals as failure lines.
class CConsoleAlerts : public IBatchFileAlerts {
public:
    explicit CConsoleAlerts(CConsole& console) : m_console(console) {}
    void ShowBatchFileError(int messageId) override { m_console.ShowResult(ResultKind::Failure, messageId); }

private:
    CConsole& m_console;
};

QString ColorText(quint32 color) {
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "SendPicture "/tmp/a.png" slot 3" and the like: the kind and what it works with.
QString DescribeStep(const BatchStep& step) {
    const CBatchCmdData& r = step.record;
    const BatchCmdKindInfo* info = FindKindInfo(r.kind);
    QString text = info != nullptr ? QString::fromLatin1(info->elementName) : QString::number(int(r.kind));
    const auto add = [&text](const QString& part) { text += QLatin1Char(' ') + part; };
    switch (r.kind) {
    case CmdKind::SetMode:
        add(QString::number(r.mode));
        break;
    case CmdKind::SetBaud:
    case CmdKind::SetPCBaud:
        add(QString::number(r.baud));
        break;
    case CmdKind::SendPicture:
        add(Quoted(r.path.Text()));
        if (step.mergedSlot >= 0) {
            add(QStringLiteral("slot %1").arg(step.mergedSlot));
        }
        break;
    case CmdKind::SavePicture:
    case CmdKind::ShowPicture:
    case CmdKind::ClearPicture:
        add(QStringLiteral("slot %1").arg(r.id));
        break;
    case CmdKind::SendFont:
        add(Quoted(r.path.Text()));
        add(QStringLiteral("%1x%2").arg(r.size.width).arg(r.size.height));
        break;
    case CmdKind::ShowText:
        add(QStringLiteral("%1,%2 %3x%4").arg(r.position.x).arg(r.position.y).arg(r.font.width).arg(r.font.height));
        add(Quoted(r.text.Text()));
        break;
    case CmdKind::SetColor:
        add(ColorText(r.fore) + QLatin1Char(' ') + ColorText(r.back));
        break;
    case CmdKind::Anchor:
        add(Quoted(r.name.Text()));
        break;
    case CmdKind::Repeat:
        add(Quoted(r.anchor.Text()));
        break;
    case CmdKind::Message:
        add(Quoted(r.message.Text()));
        break;
    case CmdKind::Pause:
        add(QStringLiteral("%1 ms").arg(r.elapse));
        break;
    case CmdKind::Sound:
        add(Quoted(r.path.Text()));
        break;
    default:
        break;
    }
    return text;
}

// How a run on one terminal ended.
struct TerminalOutcome {
    QString port;
    int steps = 0;
    int exitCode = kExitFailed;
    QString result;
};

// The command-line tool as the host of the command loop: one line per step,
// questions on the terminal or answered by the options, sleeps that Ctrl+C cuts short.
class CCliRunHost : public CDevCommandsRunHost {
public:
    CCliRunHost(CDevCommands& commands, CStepReporter& steps, CConsole& console, const RunRequest& request,
                bool interactive, CBatchSoundPlayer* sound)
        : CDevCommandsRunHost(commands), m_steps(steps), m_console(console), m_request(request),
          m_interactive(interactive), m_sound(sound), m_repeatsLeft(request.repeats) {}

    int StepsDone() const { return m_stepsDone; }
    QString Ending() const { return m_ending; }

    bool BeginStep(const BatchStep& step) override {
        if (g_stopRequested) {
            m_ending = QStringLiteral("interrupted before step %1").arg(step.number);
            m_console.Note(m_ending);
            return false;
        }
        m_steps.Take();
        return true;
    }

    void EndStep(const BatchStep& step, bool ok) override {
        m_stepsDone += ok ? 1 : 0;
        // Only a Message answered Cancel ends without a report of its own.
        const bool cancelled = !ok && step.record.kind == CmdKind::Message;
        QString report = m_console.WithLineCause(m_steps.Take());
        if (report.isEmpty()) {
            report = ok ? QStringLiteral("ok") : cancelled ? QStringLiteral("cancelled") : QStringLiteral("failed");
        }
        const QString line = QStringLiteral("step %1 %2: %3").arg(step.number).arg(DescribeStep(step), report);
        if (ok) {
            m_console.Print(line);
            return;
        }
        m_console.Note(line);
        m_ending = QStringLiteral("%1 at step %2")
                       .arg(cancelled ? QStringLiteral("cancelled") : QStringLiteral("failed"))
                       .arg(step.number);
    }

    void Wait(int milliseconds) override {
        for (int left = milliseconds; left > 0 && !g_stopRequested; left -= kInterruptCheckMs) {
            QThread::msleep(ulong(qMin(left, kInterruptCheckMs)));
        }
    }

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
    int m_stepsDone = 0;
    QString m_ending;
};

TerminalOutcome RunConnected(const RunRequest& request, const GlobalOptions& options, CDevLink& link,
                             CSettingsStore& settings, CConsole& console, IUploadMonitor& uploads, bool interactive,
                             CBatchSoundPlayer* sound) {
    TerminalOutcome outcome;
    CConnector connector(link, console, settings);
    if (!connector.Connect(options)) {
        outcome.result = QStringLiteral("no terminal");
        return outcome;
    }
    link.SetUploadMonitor(&uploads);

    CBatchCmdList list;
    CConsoleAlerts alerts(console);
    if (!LoadBatchFile(list, request.file, link, alerts, console)) {
        console.Note(QStringLiteral("%1: the batch file was not loaded").arg(request.file));
        outcome.exitCode = kExitUsage;
        outcome.result = QStringLiteral("file not loaded");
        return outcome;
    }
    CStepReporter steps;
    CDevCommands commands(link, steps);
    CCliRunHost host(commands, steps, console, request, interactive, sound);
    const bool completed = RunBatchCommands(list, host);
    outcome.steps = host.StepsDone();
    outcome.exitCode = completed && !connector.RememberFailed() ? kExitOk : kExitFailed;
    outcome.result = !completed                   ? host.Ending()
                     : connector.RememberFailed() ? QStringLiteral("completed, terminal not remembered")
                                                  : QStringLiteral("completed");
    const QString summary = QStringLiteral("%1 steps done, %2").arg(outcome.steps).arg(outcome.result);
    outcome.exitCode == kExitOk ? console.Print(summary) : console.Note(summary);
    return outcome;
}

TerminalOutcome RunOnTerminal(const RunRequest& request, const GlobalOptions& options, CConsole& console,
                              IUploadMonitor& uploads, bool interactive, CBatchSoundPlayer* sound) {
    CSettingsStore settings;
    const protocol::ProtocolConstants constants = protocol::LoadProtocolConstants(settings.Settings());
    CDevLink link(constants);
    CTrafficOutput traffic(options, console, constants);
    link.SetTrafficSink(traffic.Sink());
    TerminalOutcome outcome = RunConnected(request, options, link, settings, console, uploads, interactive, sound);
    if (!traffic.Finish(link.Port().DevicePath()) && outcome.exitCode == kExitOk) {
        outcome.exitCode = kExitFailed;
        outcome.result = QStringLiteral("log not saved");
    }
    outcome.port = options.port;
    return outcome;
}

// Every terminal in a thread of its own with its own link; one failing never stops the others.
int RunSideBySide(const RunRequest& request, const GlobalOptions& options, const QList<PortListEntry>& ports,
                  CConsole& console, CBatchSoundPlayer* sound) {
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
            CSideBySideUploadMonitor uploads;
            outcomes[size_t(i)] = RunOnTerminal(request, own, ownConsole, uploads, false, sound);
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
    return exitCode;
}

int RunSession(const RunRequest& request, const GlobalOptions& options, CConsole& console) {
    RunInterruptGuard interrupts;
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
        return RunSideBySide(request, options, ports, console, sound.get());
    }
    const bool interactive = ::isatty(STDIN_FILENO) != 0;
    CConsoleUploadMonitor uploads(!options.quiet && ::isatty(STDERR_FILENO) != 0, options.log);
    return RunOnTerminal(request, options, console, uploads, interactive, sound.get()).exitCode;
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
        const bool takesValue = option == QLatin1String("--answer") || option == QLatin1String("--repeat");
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
    action.session = [request](const GlobalOptions& options, CConsole& console) {
        return RunSession(request, options, console);
    };
    return action;
}

} // namespace cli

// The commands of vkt-lcd-cli: every terminal operation from the command line,
// with the same bytes, checks and result texts as the desktop program. Loaded
// by the tool's program (main.cpp) for any command line but a usage request.
#include "CliModule.h"
#include "CliArguments.h"
#include "CliCommands.h"
#include "CliConnector.h"
#include "CliConsole.h"
#include "CliInterrupt.h"
#include "CliTrafficLog.h"
#include "CliUploadMonitor.h"

#include "link/DevCommands.h"
#include "link/Protocol.h"
#include "link/SlotCatalogue.h"

#include "app/SettingsStore.h"
#include "app/UiLanguage.h"
#include "fonts/GlyphHeadStart.h"
#include "pictures/AppImage.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int UsageError(const QString& reason, const QString& usage) {
    std::fprintf(stderr, "vkt-lcd-cli: %s\n\n%s", qUtf8Printable(reason), qUtf8Printable(usage));
    return kExitUsage;
}

// Drawing glyphs from system fonts needs Qt's font database, which comes with
// the GUI side; the tool shows no window, so it needs no display either.
std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "make-font") == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Connects, runs the action and remembers the rate it asks for; false when any of it failed.
// connected tells whether a terminal was found at all.
bool RunOnTerminal(const cli::Action& action, const cli::GlobalOptions& given, CDevLink& link, cli::CConsole& console,
                   CSettingsStore& settings, bool& connected) {
    cli::GlobalOptions options = given;
    if (action.connectBaud > 0) {
        options.baud = action.connectBaud;
    }
    cli::CConnector connector(link, console, settings);
    connected = connector.Connect(options, action.connectBaud == 0);
    if (!connected) {
        return false;
    }
    cli::CConsoleUploadMonitor uploads(!options.quiet && ::isatty(STDERR_FILENO) != 0, options.log);
    link.SetUploadMonitor(&uploads);
    CDevCommands commands(link, console);
    CSlotCatalogue catalogue(link, CSlotCatalogue::DefaultFolder());
    commands.SetSlotCatalogue(&catalogue);
    const bool ok = action.run(&commands, console);
    link.SetUploadMonitor(nullptr);
    if (ok && action.rememberBaud > 0) {
        settings.WriteInt(QStringLiteral("Settings"), QStringLiteral("Baud"), action.rememberBaud);
        QString reason;
        // The connection already said so when the settings could not be written.
        if (!settings.Flush(&reason) && !console.HadFailure()) {
            console.ShowResultText(
                ResultKind::Failure,
                QCoreApplication::translate("main", "未能记住波特率 %1：%2").arg(action.rememberBaud).arg(reason));
        }
    }
    return ok;
}

// exitCode, or the status of the signal that stopped the command, saying so.
int Interrupted(const cli::CInterruptWatch& interrupts, cli::CConsole& console, const QString& text, int exitCode) {
    if (interrupts.Signal() != 0) {
        console.Note(text);
    }
    return interrupts.ExitStatus(exitCode);
}

} // namespace

extern "C" Q_DECL_EXPORT int VKT_CLI_MAIN_FUNCTION(int argc, char* argv[], const GlyphHeadStartEntry* glyphs) {
    if (glyphs != nullptr) {
        TakeGlyphHeadStartFrom(*glyphs);
    }
    // Past a file-size limit a write fails with EFBIG, which is reported, instead of ending the tool unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::unique_ptr<QCoreApplication> application = CreateApplication(argc, argv);
    QCoreApplication& app = *application;
    CAppImage imaging;
    imaging.Startup();

    QString error;
    const std::optional<cli::Invocation> invocation = cli::ParseInvocation(app.arguments().mid(1), error);
    if (!invocation) {
        return UsageError(error, cli::ToolUsage());
    }
    const UiLanguage language = invocation->options.language.isEmpty() ? ResolveLanguage(LanguageChoice::FollowSystem)
                                : invocation->options.language == QLatin1String("en") ? UiLanguage::English
                                                                                      : UiLanguage::Chinese;
    if (!InstallTranslations(language, &error)) {
        std::fprintf(stderr, "vkt-lcd-cli: %s\n", qUtf8Printable(error));
    }
    if (invocation->command.isEmpty()) {
        std::fputs(qUtf8Printable(cli::ToolUsage()), stdout);
        return kExitOk;
    }
    const cli::CommandSpec* command = cli::FindCommand(invocation->command);
    if (command == nullptr) {
        return UsageError(QStringLiteral("unknown command \"%1\"").arg(invocation->command), cli::ToolUsage());
    }
    if (invocation->options.help) {
        std::fputs(qUtf8Printable(cli::CommandUsage(*command)), stdout);
        return kExitOk;
    }
    const std::optional<cli::Action> action = command->parse(invocation->arguments, error);
    if (!action) {
        return UsageError(error, cli::CommandUsage(*command));
    }

    if ((invocation->options.ports.size() > 1 || invocation->options.allPorts) && !action->session) {
        return UsageError(QStringLiteral("--port more than once and --all-ports serve only \"run\""),
                          cli::CommandUsage(*command));
    }
    cli::CConsole console(invocation->options.quiet);
    // The first store of a run replaces a settings file that does not parse; the tool says so once.
    CSettingsStore settings;
    if (!settings.RepairNotice().isEmpty()) {
        console.Note(settings.RepairNotice());
    }
    if (!action->session && !action->needsTerminal) {
        return action->run(nullptr, console) ? kExitOk : kExitFailed;
    }
    // From here on Ctrl+C and SIGTERM stop what the terminal is doing instead of ending the tool.
    const cli::CInterruptWatch interrupts;
    if (action->session) {
        return interrupts.ExitStatus(action->session(invocation->options, console, interrupts.Token()));
    }
    const protocol::ProtocolConstants constants = protocol::LoadProtocolConstants(settings.Settings());
    CDevLink link(constants);
    link.SetStopToken(&interrupts.Token());
    cli::CTrafficOutput traffic(invocation->options, console, constants);
    link.SetTrafficSink(traffic.Sink());
    bool connected = false;
    const bool ok = RunOnTerminal(*action, invocation->options, link, console, settings, connected);
    const bool saved = traffic.Finish(link.Port().DevicePath());
    // A value that could not be remembered fails the run: the next run would not find the terminal.
    return Interrupted(interrupts, console,
                       connected ? QStringLiteral("interrupted") : QStringLiteral("interrupted while connecting"),
                       ok && saved && !console.HadFailure() ? kExitOk : kExitFailed);
}

/*
 * Starts the simulator process. It reads protocol constants from the settings and the command
 * line, opens the pty that plays the terminal, and publishes its device path to the port list. It
 * then runs the event loop, with a window or, when headless, without one. Signals reach the loop
 * through a socket pair, and a watch timer ends the program once the line is closed.
 */
#include "app/UiLanguage.h"
#include "link/Protocol.h"
#include "link/SimulatorPorts.h"
#include "sim/SimConfig.h"
#include "sim/SimPortPublisher.h"
#include "sim/SimPty.h"
#include "sim/SimWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both ends of a socket pair: the signal handler writes to [1], and a notifier in the event loop
// reads [0].
int g_signalPipe[2] = {-1, -1};

constexpr char kQuitByte = 1;
constexpr char kRestartByte = 2;

void OnSignal(int signal) {
    const char byte = signal == SIGUSR1 ? kRestartByte : kQuitByte;
    // The handler only writes one byte and leaves the real work to the event loop.
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so the published link is removed
// on the way out; SIGUSR1 restarts the terminal, as its power switch would.
void HandleSignals(QCoreApplication& app, CSimPty& pty) {
    // If the pair cannot be made, no handler is installed, and these signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        std::perror("vkt-sim: socketpair");
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&pty] {
        char byte = 0;
        // A failed read, or any byte other than the restart byte, quits.
        if (::read(g_signalPipe[0], &byte, 1) != 1 || byte != kRestartByte) {
            QCoreApplication::quit();
            return;
        }
        pty.Restart();
        std::fprintf(stderr, "vkt-sim: restarted\n");
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) {
        ::sigaction(signal, &action, nullptr);
    }
}

void PrintTerminal(const SimConfig& config, const QString& devicePath, const QString& linkName) {
    std::printf("Device: %s\n", qPrintable(devicePath));
    if (!linkName.isEmpty()) {
        std::printf("Port: %s\n", SimulatorFriendlyName(linkName).toUtf8().constData());
    }
    std::printf("Terminal: %dx%d, %d bits, %d slots, version %d.%d, HardFont %d, CmdSizeField %d, %d baud%s\n",
                config.resolution.width(), config.resolution.height(), config.bitsPixel, config.maxPictures,
                config.versionMajor, config.versionMinor, config.hardFont, config.cmdSizeField, config.baud,
                config.legacy ? ", handshake only" : "");
    // Flushed so that a reader of a piped stdout sees the lines at once.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    SimConfig config;
    {
        QSettings settings(QStringLiteral("ZKW"), QStringLiteral("VKT-LCD"));
        config.constants = protocol::LoadProtocolConstants(settings);
    }
    QString message;
    bool helpRequested = false;
    if (!ParseSimArguments(arguments, config, message, helpRequested)) {
        // The parser names the program only once an application object exists.
        message.replace(QStringLiteral("<executable_name>"), QStringLiteral("vkt-sim"));
        std::fprintf(helpRequested ? stdout : stderr, "%s%s\n",
                     helpRequested ? "" : "vkt-sim: ", message.toUtf8().constData());
        // Help exits with 0 and prints on stdout; a bad argument exits with 2 and prints on
        // stderr.
        return helpRequested ? 0 : 2;
    }
    // Without a window no display is needed; text is still drawn with Qt's fonts.
    if (config.headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> app;
    if (config.headless) {
        // Headless still needs a QGuiApplication, because the text painter uses QFont and
        // QPainter.
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    QString error;
    // A failure to load translations only warns; the simulator runs on.
    if (!InstallTranslations(ResolveLanguage(LanguageChoice::FollowSystem), &error)) {
        std::fprintf(stderr, "vkt-sim: %s\n", error.toUtf8().constData());
    }
    CSimPty pty(config);
    if (!pty.Start(error)) {
        std::fprintf(stderr, "vkt-sim: %s\n", error.toUtf8().constData());
        return 1;
    }
    HandleSignals(*app, pty);
    CSimPortPublisher publisher;
    if (!publisher.Publish(pty.DevicePath(), error)) {
        // A failure to publish is only reported; the simulator keeps running on its device path.
        std::fprintf(stderr, "vkt-sim: not listed in the port list: %s\n", error.toUtf8().constData());
    }
    PrintTerminal(config, pty.DevicePath(), publisher.LinkName());

    QTimer lineWatch;
    QObject::connect(&lineWatch, &QTimer::timeout, app.get(), [&] {
        // A closed line, as the hang-up fault leaves it, quits the event loop.
        if (!pty.IsOpen()) {
            std::fprintf(stderr, "vkt-sim: the line was hung up\n");
            QCoreApplication::quit();
        }
    });
    lineWatch.start(200);

    std::unique_ptr<CSimWindow> window;
    if (!config.headless) {
        window = std::make_unique<CSimWindow>(pty, publisher.LinkName());
        window->show();
    }
    const int status = app->exec();
    // The window holds a reference to the pty and reads it from its timer, so it is destroyed
    // before the pty stops.
    window.reset();
    pty.Stop();
    return status;
}

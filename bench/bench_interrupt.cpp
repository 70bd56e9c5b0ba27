// Times from Ctrl+C (SIGINT) to vkt-lcd-cli having ended, for each kind of long
// work it may be in when the signal comes (target at most 200 ms):
//  - a reply wait (the terminal never answers a save, DelayTime one minute);
//  - clearing every one of 65,535 slots at 9,600 baud;
//  - the baud search (the terminal answers only at 1,200 baud);
//  - a paced upload at 9,600 baud and at 115,200 baud (800 x 480, 768,000 bytes);
//  - a batch pause, on one terminal and on three at once.
#include "sim/SimPty.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kStartMs = 20000;

struct Kind {
    const char* name;
    SimConfig config;
    int terminals;
    QStringList arguments; // PORTS, BATCH and PICTURE stand for the files of the run
    QStringList batch;     // elements of BATCH
    QString startedWhen;   // in the output once the long part runs
};

QString BatchText(const QStringList& elements, QSize resolution) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Document Ver=\"1.1\" Model=\"VKT-A\" Res=\"%1\"><Commands>%2</Commands></Document>")
        .arg(resolution.height() * 65536 + resolution.width())
        .arg(elements.join(QString()));
}

// Milliseconds from the signal to the tool's end, or -1 when the run did not get going.
double TimeOneInterrupt(const Kind& kind, const QTemporaryDir& dir) {
    std::vector<std::unique_ptr<CSimPty>> sims;
    QStringList ports;
    for (int i = 0; i < kind.terminals; ++i) {
        sims.push_back(std::make_unique<CSimPty>(kind.config));
        QString error;
        if (!sims.back()->Start(error)) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
            return -1;
        }
        ports << "--port" << sims.back()->DevicePath();
    }
    const QString picture = dir.filePath("picture.png");
    const QString batch = dir.filePath("interrupt.obf");
    QFile file(batch);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(
            BatchText(QStringList(kind.batch).replaceInStrings("PICTURE", picture), kind.config.resolution).toUtf8()) <
            0) {
        return -1;
    }
    file.close();
    QStringList arguments;
    for (const QString& argument : kind.arguments) {
        if (argument == QLatin1String("PORTS")) {
            arguments += ports;
        } else {
            arguments << QString(argument).replace("BATCH", batch).replace("PICTURE", picture);
        }
    }

    QProcess cli;
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(QStringLiteral(VKT_CLI_PATH), arguments);
    QByteArray output;
    QElapsedTimer waiting;
    waiting.start();
    while (!output.contains(kind.startedWhen.toUtf8())) {
        if (cli.state() == QProcess::NotRunning || waiting.hasExpired(kStartMs)) {
            std::fprintf(stderr, "%s: did not start: %s\n", kind.name, output.constData());
            return -1;
        }
        cli.waitForReadyRead(20);
        output += cli.readAll();
    }
    QElapsedTimer timer;
    timer.start();
    ::kill(pid_t(cli.processId()), SIGINT);
    cli.waitForFinished(60000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return cli.exitCode() == 130 ? ms : -1;
}

// The kinds of long work, each with a terminal that makes it last.
std::vector<Kind> Kinds() {
    SimConfig silent;
    silent.delayTimeMs = 60000;
    silent.faults.noAnswerCommand = protocol::CmdSavePicture;
    SimConfig manySlots;
    manySlots.resolution = QSize(32, 24);
    manySlots.maxPictures = 65535;
    manySlots.baud = 9600;
    manySlots.throttle = true;
    SimConfig hidden;
    hidden.baud = 1200;
    SimConfig slow;
    slow.resolution = QSize(800, 480);
    slow.baud = 9600;
    slow.throttle = true;
    SimConfig medium = slow;
    medium.baud = 115200;
    SimConfig plain;
    plain.delayTimeMs = 1000;

    const QString save = "<SavePicture ID=\"3\"/>";
    const QString send = "<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"PICTURE\"/>";
    const QString pause = "<Pause Elapse=\"60000\"/>";
    const std::vector<Kind> kinds = {
        {"reply wait (no answer, DelayTime 60 s)", silent, 1, {"PORTS", "--log", "run", "BATCH"}, {save}, "> FD 32"},
        {"clear all of 65,535 slots, 9,600 baud",
         manySlots,
         1,
         {"PORTS", "--baud", "9600", "--log", "delete-all"},
         {},
         "> FD 32"},
        {"baud search (terminal at 1,200 baud)", hidden, 1, {"PORTS", "info"}, {}, "正在以"},
        {"upload at 9,600 baud", slow, 1, {"PORTS", "--baud", "9600", "--log", "picture", "PICTURE"}, {}, "< FC"},
        {"upload at 115,200 baud", medium, 1, {"PORTS", "--log", "picture", "PICTURE"}, {}, "< FC"},
        {"batch pause, one terminal", plain, 1, {"PORTS", "run", "BATCH"}, {"<ClearScreen/>", pause}, "step 1 "},
        {"batch pause, three terminals", plain, 3, {"PORTS", "run", "BATCH"}, {"<ClearScreen/>", pause}, "step 1 "},
    };
    return kinds;
}

// The picture the uploads send: 800 x 480, as large as the slow terminals' screens.
bool WritePicture(const QTemporaryDir& dir) {
    QImage picture(800, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture.save(dir.filePath("picture.png"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    UseTemporaryHome(dir);
    if (!WritePicture(dir)) {
        std::fprintf(stderr, "cannot write the picture in %s\n", qPrintable(dir.path()));
        return 1;
    }
    const std::vector<Kind> kinds = Kinds();
    std::printf("from SIGINT to vkt-lcd-cli ended, median and longest of %d (target at most 200 ms):\n", kRuns);
    for (const Kind& kind : kinds) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            const double ms = TimeOneInterrupt(kind, dir);
            if (ms >= 0) {
                times.push_back(ms);
            }
        }
        if (times.empty()) {
            std::printf("  %-42s failed\n", kind.name);
            continue;
        }
        std::printf("  %-42s %6.1f ms  %6.1f ms\n", kind.name, Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    return 0;
}

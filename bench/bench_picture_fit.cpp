// Fits three kinds of picture into 800 x 480 5-6-5 bytes on a blue background,
// in this process (median of warm repetitions) and through vkt-lcd-cli convert
// as a whole process, in turn with ImageMagick's convert on the same pictures
// when it is installed; and the start-up of both (vkt-lcd-cli --help against
// convert -version). Also times dithering an 800 x 480 picture.
#include "BenchSupport.h"
#include "pictures/AppImage.h"
#include "pictures/Dither.h"
#include "pictures/FittedPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// The fitting target: every in-process fit, the command-line conversion and the ImageMagick
// command are all given 800 x 480.
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr quint32 kBlue = 0x00FF0000; // 0x00BBGGRR
// Runs discarded before timing, so that first-use costs such as loading decoders stay out of the
// medians; with 15 timed runs each in-process figure comes from 18 runs.
constexpr int kWarmRuns = 3;
constexpr int kInProcessRuns = 15;
// Runs of each whole-process command; in RunInTurn each of the two commands runs this many times,
// 10 processes in all.
constexpr int kProcessRuns = 5;

// One fit shared by InProcessMs and ComposeMs, with the same size, 5-6-5 format and background
// colour that CliConvertCommand passes on the command line.
const PictureFit kFit{kWidth, kHeight, QImage::Format_RGB16, kBlue, true};

// One input picture with its pass marks: inProcessLimitMs is checked against the InProcessMs
// median, processRatioLimit against the wall-time ratio in PrintRatio only.
struct Case {
    const char* title;
    QString path;
    double inProcessLimitMs;
    double processRatioLimit;
};

// Summary of kProcessRuns runs of one command; ok stays false and the medians stay 0 when any run
// failed.
struct ProcessFigures {
    double medianMs = 0;
    double medianCpuMs = 0; // user + system: what the figures mean on a busy machine
    double peakMiB = 0;
    bool ok = false;
};

// One run as RunCommand measures it; it crosses the spawner's pipe as raw bytes inside Reply.
struct RunFigures {
    double wallMs;
    double cpuMs;
    double peakMiB;
};


// A photo-like picture: soft gradients and shapes with sensor-like noise, so
// that it compresses like a camera picture.
QImage Photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 120, 210));
    sky.setColorAt(0.6, QColor(200, 210, 230));
    sky.setColorAt(1, QColor(90, 120, 60));
    painter.fillRect(image.rect(), sky);
    // Fixed seed, so every run of the benchmark writes the same pictures and the timings compare
    // across runs.
    QRandomGenerator random(42);
    for (int i = 0; i < 60; ++i) {
        const QPointF centre(random.bounded(width), random.bounded(height));
        const double radius = 40 + random.bounded(height / 5);
        QRadialGradient blob(centre, radius);
        blob.setColorAt(0, QColor::fromHsv(random.bounded(360), 150, 220));
        blob.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(blob);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // bounded(13) gives 0 to 12, so n is -6 to +6; the clamp keeps each channel in 0 to
            // 255, e.g. 3 - 6 becomes 0.
            const int n = int(random.bounded(13)) - 6;
            const QRgb p = row[x];
            row[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                          std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    return image;
}

// A picture with an alpha channel: a logo-like shape on a transparent field.
QImage WithAlpha(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, QColor(220, 40, 40, 255));
    // The end colour has alpha 128 and the ellipse below alpha 200, so the picture has partly
    // transparent pixels as well as fully transparent ones, all of which the fit has to put onto
    // the background.
    fill.setColorAt(1, QColor(40, 40, 220, 128));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::black, 12));
    painter.drawRoundedRect(QRectF(width * 0.1, height * 0.1, width * 0.8, height * 0.8), 80, 80);
    painter.setBrush(QColor(250, 220, 0, 200));
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), height / 4.0, height / 4.0);
    return image;
}

bool MakeInputs(const QTemporaryDir& dir, std::vector<Case>& cases) {
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    const QString bmp = dir.filePath(QStringLiteral("screen.bmp"));
    // Three sizes around the target: a 4000 x 3000 photo that must shrink a lot, a 1920 x 1080 PNG
    // with alpha, and a 640 x 480 BMP already smaller than 800 x 480.
    if (!Photo(4000, 3000).save(jpeg, "JPEG", 90) || !WithAlpha(1920, 1080).save(png, "PNG") ||
        !Photo(640, 480).save(bmp, "BMP")) {
        return false;
    }
    cases = {{"(a) 4000 x 3000 JPEG photo", jpeg, 50, 0.25},
             {"(b) 1920 x 1080 PNG with alpha", png, 75, 0.6},
             {"(c) 640 x 480 BMP", bmp, 5, 0.7}};
    return true;
}

// Times loading, fitting and 5-6-5 conversion together; any failed run makes the result -1, which
// RunBenchmark prints as OVER.
double InProcessMs(const QString& path) {
    std::vector<double> times;
    for (int run = 0; run < kWarmRuns + kInProcessRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::optional<CFittedPicture> picture = LoadFittedPicture(path, kFit);
        const std::optional<QByteArray> bytes =
            picture ? GetPictureBytes(*picture, QImage::Format_RGB16) : std::nullopt;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!bytes) {
            return -1;
        }
        if (run >= kWarmRuns) {
            times.push_back(ms);
        }
    }
    return Median(times);
}

// Composition and 5-6-5 conversion alone, from a source already at its drawing size.
double ComposeMs(const QString& path) {
    // The source is scaled to its drawing size before the timing loop, so the loop times only
    // composition and conversion, not the resize.
    QImage source(path);
    const QRect drawing = DrawingRect(source.size(), QSize(kWidth, kHeight), true);
    source = source.scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<double> times;
    for (int run = 0; run < kWarmRuns + kInProcessRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::optional<CFittedPicture> picture = ComposePicture(source, kFit);
        const std::optional<QByteArray> bytes =
            picture ? GetPictureBytes(*picture, QImage::Format_RGB16) : std::nullopt;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Failed runs are dropped instead of ending the loop; -1 comes back only when no timed run
        // gave bytes.
        if (run >= kWarmRuns && bytes) {
            times.push_back(ms);
        }
    }
    return times.empty() ? -1 : Median(times);
}

// Processor time of the calling thread only, read from CLOCK_THREAD_CPUTIME_ID.
double ThreadCpuMs() {
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

struct InProcessFigures {
    double wallMs = -1;
    double cpuMs = -1;
};

// Error diffusion of a composed 800 x 480 photo into 5-6-5, wall and processor time.
InProcessFigures DitherMs() {
    const QImage source = Photo(kWidth, kHeight);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int run = 0; run < kWarmRuns + kInProcessRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadCpuMs();
        const QImage dithered = DitherTo565(source);
        const double cpu = ThreadCpuMs() - cpuStart;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // An empty result returns default figures of -1, which fail the cpuMs >= 0 test in
        // RunBenchmark.
        if (dithered.isNull()) {
            return {};
        }
        if (run >= kWarmRuns) {
            times.push_back(ms);
            cpuTimes.push_back(cpu);
        }
    }
    return {Median(times), Median(cpuTimes)};
}

double Milliseconds(const timeval& time) {
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
}

// write may take fewer bytes than asked, so it loops until all are written; an error or a zero
// count returns false.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// A zero read is end of file and returns false; this is how Serve learns that the parent closed
// the request pipe.
bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Runs a program to its end; its wall and processor time and peak resident memory.
bool RunCommand(char* const* argv, RunFigures& figures) {
    // The clock starts before fork, so the wall time includes forking and exec as well as the
    // program itself.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // What the programs print (convert -version, a usage) is no figure.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
        }
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // A non-zero exit counts as failure, so each measured command, --help and -version included,
    // has to exit with 0.
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    figures.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
    figures.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return true;
}

// Starts the measured programs from a small process forked before any picture
// exists: a fork copies the memory map of the process it starts from, and from
// the benchmark itself that would add to every measured program's time and peak.
class CSpawner {
public:
    CSpawner() = default;
    CSpawner(const CSpawner&) = delete;
    CSpawner& operator=(const CSpawner&) = delete;
    // Closing the request write end lets the child's ReadAll see end of file, so Serve returns and
    // the child exits; waitpid then reaps it. Calling waitpid before the close would block, since
    // the child would still wait for a request.
    ~CSpawner() {
        if (m_pid > 0) {
            ::close(m_requests[1]);
            ::close(m_replies[0]);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Must run before anything large is allocated, which is why main calls it before
    // QCoreApplication exists.
    bool Start() {
        if (::pipe(m_requests) != 0 || ::pipe(m_replies) != 0) {
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_requests[1]);
            ::close(m_replies[0]);
            Serve();
            ::_exit(0);
        }
        ::close(m_requests[0]);
        ::close(m_replies[1]);
        return m_pid > 0;
    }

    // Sends one command and blocks until the child has run it to its end; any failed write or
    // read, or a failed run, gives nullopt.
    std::optional<RunFigures> Run(const QStringList& command) {
        QByteArray request;
        for (const QString& argument : command) {
            // Each argument is sent NUL-terminated after a 32-bit length: {"a", "bc"} becomes
            // "a\0bc\0" with size 5.
            request += argument.toLocal8Bit() + '\0';
        }
        const quint32 size = quint32(request.size());
        Reply reply{};
        if (!WriteAll(m_requests[1], &size, sizeof size) || !WriteAll(m_requests[1], request.constData(), size) ||
            !ReadAll(m_replies[0], &reply, sizeof reply) || !reply.ok) {
            return std::nullopt;
        }
        return reply.figures;
    }

private:
    // Written and read as raw bytes; both ends are the same program after fork, so the layout
    // matches.
    struct Reply {
        bool ok;
        RunFigures figures;
    };

    // Handles one request at a time, replying to each before reading the next, and stops at end of
    // file or when a reply cannot be written.
    void Serve() {
        quint32 size = 0;
        while (ReadAll(m_requests[0], &size, sizeof size)) {
            std::vector<char> request(size);
            if (!ReadAll(m_requests[0], request.data(), size)) {
                return;
            }
            std::vector<char*> argv;
            // Splits at the NULs: for "a\0bc\0" at is 0, then 2, then 5, which ends the loop,
            // giving "a" and "bc"; an empty argument is one NUL and advances by 1.
            for (size_t at = 0; at < size; at += std::strlen(&request[at]) + 1) {
                argv.push_back(&request[at]);
            }
            // execvp needs the argument list ended by a null pointer.
            argv.push_back(nullptr);
            Reply reply{};
            reply.ok = RunCommand(argv.data(), reply.figures);
            if (!WriteAll(m_replies[1], &reply, sizeof reply)) {
                return;
            }
        }
    }

    int m_requests[2] = {-1, -1};
    int m_replies[2] = {-1, -1};
    pid_t m_pid = -1;
};

ProcessFigures RunProcess(CSpawner& spawner, const QStringList& command) {
    ProcessFigures figures;
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int run = 0; run < kProcessRuns; ++run) {
        const std::optional<RunFigures> result = spawner.Run(command);
        if (!result) {
            return figures;
        }
        times.push_back(result->wallMs);
        cpuTimes.push_back(result->cpuMs);
        // Peak memory is the largest of all runs, not a median.
        figures.peakMiB = std::max(figures.peakMiB, result->peakMiB);
    }
    figures.medianMs = Median(times);
    figures.medianCpuMs = Median(cpuTimes);
    figures.ok = true;
    return figures;
}

// Runs two commands in turn (A B A B ...), so that a change in the machine's
// load falls on both; the figures of each.
std::pair<ProcessFigures, ProcessFigures> RunInTurn(CSpawner& spawner, const QStringList& a, const QStringList& b) {
    std::vector<double> times[2];
    std::vector<double> cpuTimes[2];
    ProcessFigures figures[2];
    for (int run = 0; run < kProcessRuns; ++run) {
        // Side 0 runs a and side 1 runs b in each round, so the order is a b a b.
        for (int side = 0; side < 2; ++side) {
            const std::optional<RunFigures> result = spawner.Run(side == 0 ? a : b);
            if (!result) {
                return {figures[0], figures[1]};
            }
            times[side].push_back(result->wallMs);
            cpuTimes[side].push_back(result->cpuMs);
            figures[side].peakMiB = std::max(figures[side].peakMiB, result->peakMiB);
        }
    }
    for (int side = 0; side < 2; ++side) {
        figures[side].medianMs = Median(times[side]);
        figures[side].medianCpuMs = Median(cpuTimes[side]);
        figures[side].ok = true;
    }
    return {figures[0], figures[1]};
}

// What vkt-lcd-cli convert is given for the same fit as ImageMagickCommand.
QStringList CliConvertCommand(const QString& in, const QString& out) {
    // --bits 16 and the background #0000FF match kFit's 5-6-5 format and kBlue.
    return {QStringLiteral(VKT_CLI_PATH), QStringLiteral("--quiet"), QStringLiteral("convert"), in, out,
            QStringLiteral("--resolution"),
            QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), QStringLiteral("--bits"), QStringLiteral("16"),
            QStringLiteral("--background"), QStringLiteral("#0000FF")};
}

void PrintRatio(const ProcessFigures& ours, const ProcessFigures& theirs, double limit) {
    // Prints nothing when either side failed; only the wall ratio decides ok or OVER, the
    // processor-time ratio is shown beside it.
    if (ours.ok && theirs.ok) {
        const double wallRatio = ours.medianMs / theirs.medianMs;
        const double cpuRatio = ours.medianCpuMs / theirs.medianCpuMs;
        std::printf("  ours / ImageMagick  %8.2f wall  %8.2f cpu               %s (<= %.2f)\n", wallRatio, cpuRatio,
                    wallRatio <= limit ? "ok" : "OVER", limit);
    }
}

// ImageMagick's convert when it is installed (a program of that name that is not ImageMagick does not count).
QString FindImageMagick() {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        return {};
    }
    QProcess probe;
    probe.start(convert, {QStringLiteral("-version")});
    // A program named convert must exit with 0 within 10 seconds and print ImageMagick in its
    // -version output before it is used.
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0 ||
        !probe.readAllStandardOutput().contains("ImageMagick")) {
        return {};
    }
    return convert;
}

// The same fit: shrink only, keep the aspect ratio, centre on blue, drop alpha, 5-6-5 pixels.
QStringList ImageMagickCommand(const QString& convert, const QString& in, const QString& out) {
    const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
    return {convert,
            in,
            QStringLiteral("-resize"),
            size + QLatin1Char('>'),
            QStringLiteral("-background"),
            QStringLiteral("#0000FF"),
            QStringLiteral("-gravity"),
            QStringLiteral("center"),
            QStringLiteral("-extent"),
            size,
            QStringLiteral("-alpha"),
            QStringLiteral("remove"),
            QStringLiteral("-define"),
            QStringLiteral("bmp:subtype=RGB565"),
            QStringLiteral("BMP:") + out};
}

const char* Verdict(bool ok) {
    return ok ? "ok" : "OVER";
}

void PrintProcess(const char* title, const ProcessFigures& figures) {
    if (!figures.ok) {
        std::printf("  %-19s failed\n", title);
        return;
    }
    std::printf("  %-19s %8.1f ms wall %8.1f ms cpu %6.1f MiB peak\n", title, figures.medianMs, figures.medianCpuMs,
                figures.peakMiB);
}

int RunBenchmark(CSpawner& spawner) {
    // The pictures are made here, after the spawner forked, so the spawner process never holds
    // them.
    QTemporaryDir dir;
    std::vector<Case> cases;
    if (!dir.isValid() || !MakeInputs(dir, cases)) {
        std::fprintf(stderr, "cannot write the benchmark pictures\n");
        return 1;
    }
    const QString convert = FindImageMagick();
    std::printf("Fitting into %d x %d, 5-6-5, blue background, keeping the aspect ratio.\n", kWidth, kHeight);
    std::printf("In-process: median of %d warm runs. Whole process: median of %d runs (wall and processor\n"
                "time; on a busy machine the processor time is the fairer comparison) and peak resident memory.\n",
                kInProcessRuns, kProcessRuns);
    if (convert.isEmpty()) {
        std::printf("ImageMagick's convert is not installed: the comparison is skipped.\n");
    }
    ProcessFigures photo;
    if (!convert.isEmpty()) {
        // Compares start-up only, with no picture, before the per-picture cases.
        const auto [ours, theirs] = RunInTurn(spawner, {QStringLiteral(VKT_CLI_PATH), QStringLiteral("--help")},
                                              {convert, QStringLiteral("-version")});
        std::printf("\nStart-up: vkt-lcd-cli --help against convert -version, in turn\n");
        PrintProcess("vkt-lcd-cli --help", ours);
        PrintProcess("convert -version", theirs);
        PrintRatio(ours, theirs, 1.0);
    }
    for (const Case& c : cases) {
        const double inProcess = InProcessMs(c.path);
        std::printf("\n%s\n", c.title);
        std::printf("  in-process          %8.1f ms                              %s (<= %.0f ms)\n", inProcess,
                    Verdict(inProcess >= 0 && inProcess <= c.inProcessLimitMs), c.inProcessLimitMs);
        const QStringList cli = CliConvertCommand(c.path, dir.filePath(QStringLiteral("ours.bin")));
        if (convert.isEmpty()) {
            const ProcessFigures ours = RunProcess(spawner, cli);
            PrintProcess("vkt-lcd-cli convert", ours);
            // Only the first case, the JPEG photo, sets photo; the peak memory test at the end
            // uses it.
            photo = &c == &cases.front() ? ours : photo;
            continue;
        }
        const auto [ours, theirs] =
            RunInTurn(spawner, cli, ImageMagickCommand(convert, c.path, dir.filePath(QStringLiteral("theirs.bmp"))));
        photo = &c == &cases.front() ? ours : photo;
        PrintProcess("vkt-lcd-cli convert", ours);
        PrintProcess("ImageMagick convert", theirs);
        PrintRatio(ours, theirs, c.processRatioLimit);
    }
    const InProcessFigures dither = DitherMs();
    std::printf("\ndithering %d x %d into 5-6-5: %.2f ms wall, %.2f ms cpu (%s, <= 6 ms)\n", kWidth, kHeight,
                dither.wallMs, dither.cpuMs, Verdict(dither.cpuMs >= 0 && dither.cpuMs <= 6.0));
    // ComposeMs is run on the photo case's file.
    const double compose = ComposeMs(cases.front().path);
    std::printf("\ncompose on the background + 5-6-5 conversion, %d x %d: %.2f ms (%s, <= 1 ms)\n", kWidth, kHeight,
                compose, Verdict(compose >= 0 && compose <= 1.0));
    std::printf("peak memory of vkt-lcd-cli convert of the photo: %.1f MiB (%s, < 30 MiB)\n", photo.peakMiB,
                Verdict(photo.ok && photo.peakMiB < 30));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Started before QCoreApplication and the decoders, so the forked runner copies as small a
    // process as possible.
    CSpawner spawner;
    if (!spawner.Start()) {
        std::fprintf(stderr, "cannot start the process runner\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    CAppImage imaging;
    // A failed start of the picture decoders ends the program before any measuring.
    if (!imaging.Startup()) {
        std::fprintf(stderr, "no picture decoders\n");
        return 1;
    }
    return RunBenchmark(spawner);
}

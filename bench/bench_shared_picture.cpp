// Peak memory of "vkt-lcd-cli run" with a 12-megapixel picture sent to one and to
// eight simulated terminals of the same screen at once: the terminals of a run
// share one decode of the picture, so eight should take little more than one.
#include "sim/SimPty.h"

#include "../tests/batch/BatchFileText.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kPictureWidth = 4000;
constexpr int kPictureHeight = 3000;

// Runs the tool with its output thrown away; its peak resident memory in KiB, -1 when it did not end well.
long PeakKiB(const QStringList& arguments) {
    std::vector<QByteArray> storage{QByteArray(VKT_CLI_PATH)};
    for (const QString& argument : arguments) {
        storage.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VKT_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// A photo-like picture: smooth colours that a PNG keeps whole and a decoder must expand to 48 MB.
QString SaveTwelveMegapixels(const QString& path) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPictureWidth, kPictureHeight);
    gradient.setColorAt(0.0, Qt::darkBlue);
    gradient.setColorAt(0.5, Qt::yellow);
    gradient.setColorAt(1.0, Qt::darkRed);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return image.save(path) ? path : QString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    UseTemporaryHome(home);
    const QString picture = SaveTwelveMegapixels(home.filePath(QStringLiteral("twelve.png")));
    if (picture.isEmpty()) {
        std::fprintf(stderr, "the 12-megapixel picture was not written\n");
        return 1;
    }
    const QString batch = WriteBatchFile(
        home.filePath(QStringLiteral("shared.obf")),
        {QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>").arg(picture.toHtmlEscaped())});

    std::vector<std::unique_ptr<CSimPty>> sims;
    for (int i = 0; i < 8; ++i) {
        SimConfig config;
        config.baud = 921600;
        config.headless = true;
        sims.push_back(std::make_unique<CSimPty>(config));
        QString error;
        if (!sims.back()->Start(error)) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("%d x %d PNG to 320 x 240 16-bit terminals at 921,600 baud\n", kPictureWidth, kPictureHeight);
    long one = 0;
    for (int terminals : {1, 8}) {
        QStringList arguments;
        for (int i = 0; i < terminals; ++i) {
            arguments << QStringLiteral("--port") << sims[size_t(i)]->DevicePath();
        }
        arguments << QStringLiteral("--baud") << QStringLiteral("921600") << QStringLiteral("run") << batch
                  << QStringLiteral("--no-sound");
        const long peak = PeakKiB(arguments);
        if (peak < 0) {
            std::fprintf(stderr, "the run on %d terminal(s) failed\n", terminals);
            return 1;
        }
        one = terminals == 1 ? peak : one;
        std::printf("%d terminal(s): peak %.1f MB", terminals, double(peak) / 1024.0);
        if (terminals > 1) {
            std::printf("  = %.2f x one terminal (target <= 1.50)", double(peak) / double(one));
        }
        std::printf("\n");
    }
    return 0;
}

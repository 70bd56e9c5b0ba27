// Prints how long detection takes with nothing on the line, and how fast
// packets are built and written (the packet buffer is fixed, so no allocation).
#include "link/DevLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int controller = -1;
    int device = -1;
    char name[256] = {};
    if (::openpty(&controller, &device, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    ::fcntl(controller, F_SETFL, O_NONBLOCK);

    CDevLink link;
    QElapsedTimer timer;
    timer.start();
    const bool found = link.Open({115200, QString::fromLocal8Bit(name)});
    std::printf("detect with no terminal: %s after %lld ms\n", found ? "found" : "nothing", timer.elapsed());

    link.Port().Open(QString::fromLocal8Bit(name), 115200);
    const int packets = 20000;
    char sink[4096];
    timer.restart();
    for (int i = 0; i < packets; ++i) {
        link.ShowText({i % 320, i % 240, {8, 16}, QStringLiteral("Hello")});
        while (::read(controller, sink, sizeof sink) > 0) {
        }
    }
    const double us = double(timer.nsecsElapsed()) / 1000.0 / packets;
    std::printf("text packet built and written: %.2f us each\n", us);
    ::close(device);
    ::close(controller);
    return 0;
}

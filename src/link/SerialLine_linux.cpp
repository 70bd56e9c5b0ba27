/*
 * Sets and reads line settings through the Linux termios2 ioctls, whose c_ispeed and c_ospeed
 * fields carry any numeric rate once BOTHER is set. Each setter reads the current structure,
 * changes its own fields and writes the whole structure back.
 */
#include "link/SerialLine.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

namespace serialline {

bool ConfigureRaw(int fd, int baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return false;
    }
    tio.c_iflag = 0;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    // With BOTHER the kernel takes the rate from c_ispeed and c_ospeed, so a rate with no Bnnn
    // constant, such as 250000, still applies.
    tio.c_cflag = CS8 | CREAD | CLOCAL | BOTHER;
    tio.c_ispeed = speed_t(baud);
    tio.c_ospeed = speed_t(baud);
    for (auto& c : tio.c_cc) {
        c = 0;
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool SetSpeed(int fd, int baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return false;
    }
    // Clearing CBAUD first drops any old rate code, whose bits would otherwise mix with BOTHER.
    tio.c_cflag &= ~tcflag_t(CBAUD);
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = speed_t(baud);
    tio.c_ospeed = speed_t(baud);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

int Speed(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return -1;
    }
    return int(tio.c_ospeed);
}

bool DiscardInput(int fd) {
    return ioctl(fd, TCFLSH, TCIFLUSH) == 0;
}

bool DiscardBoth(int fd) {
    return ioctl(fd, TCFLSH, TCIOFLUSH) == 0;
}

bool Drain(int fd) {
    // A non-zero argument to TCSBRK waits for output to drain without sending a break.
    return ioctl(fd, TCSBRK, 1) == 0;
}

QByteArray Settings(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(&tio), sizeof tio);
}

bool RestoreSettings(int fd, const QByteArray& settings) {
    struct termios2 tio {};
    // The size check also refuses the empty array that Settings returns on failure.
    if (settings.size() != qsizetype(sizeof tio)) {
        return false;
    }
    std::memcpy(&tio, settings.constData(), sizeof tio);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace serialline

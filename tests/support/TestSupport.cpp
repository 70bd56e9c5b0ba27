/*
 * Helpers shared by tests: hex conversion of byte arrays, an environment that moves a child
 * program's settings folders into a temporary home, and a pseudo-terminal peer that plays back a
 * script of expected host bytes and replies. ScriptedPeer's constructor opens the pseudo-terminal
 * and starts a worker thread. Tests queue steps with Expect or ExpectPieces, and the worker
 * matches incoming bytes against the next step and writes its replies. WaitDone, Received and
 * Mismatches read the results under the same mutex. The other functions build the information
 * query and reply, open a CDevLink against the peer, choose a temporary folder, draw a test image,
 * and compile and run a C program.
 */
#include "TestSupport.h"

#include "link/DevLink.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QString ToHex(const QByteArray& bytes) {
    // toHex(' ') puts one space between bytes and toUpper turns a0 into A0, so the bytes 0xFD,
    // 0x02 show as "FD 02".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QProcessEnvironment PrivateHomeEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Config and cache go to subfolders of home and the runtime folder to home itself; every other
    // variable is inherited from the test's own environment.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    return env;
}

ScriptedPeer::ScriptedPeer() {
    char name[256] = {};
    // The slave descriptor stays open in m_slaveKeepAlive for the peer's whole life, so the device
    // side does not hang up when the link closes and reopens it.
    if (::openpty(&m_master, &m_slaveKeepAlive, name, nullptr, nullptr) != 0) {
        qFatal("openpty failed: %s", strerror(errno));
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // openpty fills name with the device path that the link is to open.
    m_devicePath = QString::fromLocal8Bit(name);
    // The thread starts last, after m_master and m_devicePath are set, because Run uses m_master
    // at once.
    m_thread = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
    {
        // m_stop is set under the mutex that Run checks at the top of each pass, and Run polls for
        // at most 5 ms. Join therefore returns within about one pass, unless a step is still
        // sleeping between reply pieces.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // The descriptors are closed only after the thread has ended, so Run never reads a closed
    // descriptor.
    m_thread.join();
    ::close(m_slaveKeepAlive);
    ::close(m_master);
}

void ScriptedPeer::Expect(const QByteArray& expect, const QByteArray& reply) {
    // An empty reply becomes a step with no pieces: the peer consumes the expected bytes and
    // answers nothing.
    ExpectPieces(expect, reply.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{reply}, 0);
}

void ScriptedPeer::ExpectPieces(const QByteArray& expect, const QList<QByteArray>& pieces, int delayMs) {
    std::lock_guard lock(m_mutex);
    // Steps run strictly in the order they were appended; a step added after WaitDone returned
    // makes the script unfinished again.
    m_steps.append({expect, pieces, delayMs});
}

void ScriptedPeer::SendNow(const QByteArray& bytes) {
    qsizetype done = 0;
    // Loops until every byte is written. EAGAIN from the non-blocking master and EINTR are retried
    // at once, and any other error abandons the remaining bytes.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
    }
}

bool ScriptedPeer::WaitDone(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock, so it is true at once when the steps have already
    // run or none were queued.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_nextStep >= m_steps.size(); });
}

QByteArray ScriptedPeer::Received() {
    std::lock_guard lock(m_mutex);
    // Holds every byte read, matched or not, while m_pending holds only the bytes no step has
    // consumed yet.
    return m_received;
}

QStringList ScriptedPeer::Mismatches() {
    std::lock_guard lock(m_mutex);
    QStringList all = m_mismatches;
    // Bytes still waiting in m_pending are reported as unexpected, so a host that sent more than
    // the script expected fails the check even though no step compared them.
    if (!m_pending.isEmpty()) {
        all.append(QStringLiteral("unexpected bytes: %1").arg(ToHex(m_pending)));
    }
    return all;
}

void ScriptedPeer::Run() {
    for (;;) {
        Step step;
        bool haveStep = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) {
                return;
            }
            // A step fires only once at least expect.size() bytes are pending; an empty expect
            // fires at once. Its length is consumed even on a mismatch, so later steps stay
            // aligned by count. Example: expect FD 03 with FD 04 pending records "expected FD 03,
            // got FD 04" and removes both bytes.
            if (m_nextStep < m_steps.size() && m_pending.size() >= m_steps[m_nextStep].expect.size()) {
                step = m_steps[m_nextStep];
                const QByteArray got = m_pending.left(step.expect.size());
                if (got != step.expect) {
                    m_mismatches.append(QStringLiteral("expected %1, got %2").arg(ToHex(step.expect), ToHex(got)));
                }
                m_pending.remove(0, step.expect.size());
                haveStep = true;
            }
        }
        if (haveStep) {
            // Replies are written outside the lock so that sleeps between pieces do not block
            // Received or Mismatches. m_nextStep advances only after the last piece, so WaitDone
            // returning true means every reply has been written.
            for (const QByteArray& piece : step.replyPieces) {
                if (step.delayBeforeEachPieceMs > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.delayBeforeEachPieceMs));
                }
                SendNow(piece);
            }
            std::lock_guard lock(m_mutex);
            ++m_nextStep;
            m_changed.notify_all();
            continue;
        }
        // The 5 ms timeout bounds how long a stop request waits and how soon pending bytes are
        // checked against a newly added step.
        pollfd pfd{m_master, POLLIN, 0};
        if (::poll(&pfd, 1, 5) > 0 && (pfd.revents & POLLIN) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_received.append(buffer, n);
                m_pending.append(buffer, n);
            }
        }
    }
}

QByteArray InfoQueryPacket() {
    return Hex("FD 03 00 02 00 00 DD CC BB AA");
}

QByteArray InfoReply(const QByteArray& text) {
    // The length counts the text plus three: 100 bytes of text give 103, sent big-endian as 00 67
    // after the leading 0xFA.
    const int length = int(text.size()) + 3;
    QByteArray reply;
    reply.append(char(0xFA)).append(char(length >> 8)).append(char(length & 0xFF)).append(text);
    return reply;
}

QByteArray TerminalInfoText(const QStringList& changes) {
    QStringList lines = {"Version = 1.5",     "Resolution = 320 x 240", "MaxPictures = 64", "BitsPixel = 16",
                         "Baudrate = 115200", "MaxBaud = 921600",       "HardFont = 0"};
    for (const QString& change : changes) {
        // A change is matched by the text before its first '=', trimmed, so "MaxPictures=512"
        // replaces "MaxPictures = 64". A key not in the list is appended at the end.
        const QString key = change.section(QLatin1Char('='), 0, 0).trimmed();
        auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.section(QLatin1Char('='), 0, 0).trimmed() == key;
        });
        if (it != lines.end()) {
            *it = change;
        } else {
            lines.append(change);
        }
    }
    // Every line, the last included, ends in a newline.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
}

bool ConnectToPeer(CDevLink& link, ScriptedPeer& peer, const QByteArray& infoText) {
    // The reply step is queued before Open, so the peer can answer as soon as the link sends
    // anything.
    peer.Expect(InfoQueryPacket(), InfoReply(infoText));
    const bool open = link.Open({115200, peer.DevicePath()});
    link.SetPollInterval(20);
    // True only when Open succeeded and the peer consumed the query within WaitDone's default 5 s.
    return open && peer.WaitDone();
}

std::unique_ptr<QTemporaryDir> FolderWithoutSizePair() {
    // The pattern is a digit, optional blanks or tabs, then x, X, _, & or -. Rejected folders are
    // removed as their unique_ptr is destroyed at the end of each pass.
    static const QRegularExpression digitBeforeSeparator(QStringLiteral("[0-9][ \\t]*[xX_&-]"));
    for (;;) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!digitBeforeSeparator.match(dir->path()).hasMatch()) {
            return dir;
        }
    }
}

QImage DitherGradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division keeps each channel below 255: at width 320, x = 160 gives 160 * 255
            // / 320 = 127.
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 100));
        }
    }
    return image;
}

std::optional<QByteArray> CompileAndRunC(const QString& sourcePath, QString& error) {
    error.clear();
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    // With no cc on the path the function returns nothing and leaves error empty.
    if (compiler.isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo source(sourcePath);
    // The executable goes beside the source, named without the last suffix: /tmp/a/probe.c gives
    // /tmp/a/probe.
    const QString executable = source.dir().filePath(source.completeBaseName());
    QProcess cc;
    cc.start(compiler, {QStringLiteral("-std=c11"), QStringLiteral("-Wall"), QStringLiteral("-Werror"),
                        QStringLiteral("-I"), source.absolutePath(), sourcePath, QStringLiteral("-o"), executable});
    // A compile that takes over 60 s or exits non-zero gives its standard error as the message.
    if (!cc.waitForFinished(60000) || cc.exitCode() != 0) {
        error = QStringLiteral("cc: ") + QString::fromLocal8Bit(cc.readAllStandardError());
        return std::nullopt;
    }
    QProcess run;
    run.start(executable, QStringList());
    // The program gets 10 s. On failure the message names the executable and its exit code; on
    // success only its standard output is returned.
    if (!run.waitForFinished(10000) || run.exitCode() != 0) {
        error = QStringLiteral("%1 ended with %2").arg(executable).arg(run.exitCode());
        return std::nullopt;
    }
    return run.readAllStandardOutput();
}

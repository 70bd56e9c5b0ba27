#pragma once

#include "app/ResultReporter.h"
#include "link/TrafficSink.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CDevLink;
class QProcessEnvironment;
class ScriptedPeer;

// Builds a byte array from hexadecimal text such as "FD 02 00 00 DD CC BB AA".
QByteArray Hex(const char* text);
// Shows bytes as "FD 02 00 00", for readable failure messages.
QString ToHex(const QByteArray& bytes);

// The environment for a program a test starts: its settings and the port list's
// simulators under home, away from the user's.
QProcessEnvironment PrivateHomeEnvironment(const QTemporaryDir& home);

// Remembers every result the core reports.
class RecordingReporter : public IResultReporter {
public:
    struct Entry {
        ResultKind kind;
        QString text;
    };
    void ShowResultText(ResultKind kind, const QString& text) override { results.append({kind, text}); }
    void SetPaneProgress(int percent, const QString&) override { progress.append(percent); }
    void BeginWait() override {
        ++waitDepth;
        ++waitCount;
    }
    void EndWait() override { --waitDepth; }

    ResultKind LastKind() const { return results.isEmpty() ? ResultKind::Plain : results.last().kind; }
    QString LastText() const { return results.isEmpty() ? QString() : results.last().text; }

    QList<Entry> results;
    QList<int> progress;
    int waitDepth = 0;
    int waitCount = 0;
};

// Remembers every packet and reply the link logs.
class RecordingSink : public ITrafficSink {
public:
    struct Entry {
        TrafficDirection direction;
        QByteArray bytes;
    };
    void LogTraffic(TrafficDirection direction, const quint8* bytes, int count) override {
        entries.append({direction, QByteArray(reinterpret_cast<const char*>(bytes), count)});
    }
    void LogNote(const QString& text) override { notes.append(text); }
    QList<QByteArray> Sent() const { return Filter(TrafficDirection::Sent); }
    QList<QByteArray> Received() const { return Filter(TrafficDirection::Received); }

    QList<Entry> entries;
    QStringList notes;

private:
    QList<QByteArray> Filter(TrafficDirection direction) const {
        QList<QByteArray> out;
        for (const Entry& e : entries) {
            if (e.direction == direction) {
                out.append(e.bytes);
            }
        }
        return out;
    }
};

// A pseudo-terminal whose device side the link opens while a scripted peer on the
// controller side reads what the host sends and answers. The peer keeps its own
// handle on the device side so that the line never hangs up between opens.
class ScriptedPeer {
public:
    // One exchange: wait for `expect` bytes (any bytes when expectAny is set), then
    // send each reply piece after its delay.
    struct Step {
        QByteArray expect;
        QList<QByteArray> replyPieces;
        int delayBeforeEachPieceMs = 0;
    };

    ScriptedPeer();
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    QString DevicePath() const { return m_devicePath; }

    // Answers `reply` (in one piece) once the host has sent `expect`.
    void Expect(const QByteArray& expect, const QByteArray& reply = {});
    void ExpectPieces(const QByteArray& expect, const QList<QByteArray>& pieces, int delayMs);
    // Writes bytes to the host right now, unasked.
    void SendNow(const QByteArray& bytes);
    // Waits until every step has run (or the time is up); true when all ran.
    bool WaitDone(int timeoutMs = 5000);
    // Everything the host sent so far.
    QByteArray Received();
    // What the host sent that no step expected, or that differed from the script.
    QStringList Mismatches();

private:
    void Run();

    int m_master = -1;
    int m_slaveKeepAlive = -1;
    QString m_devicePath;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Step> m_steps;
    int m_nextStep = 0;
    QByteArray m_received;
    QByteArray m_pending;
    QStringList m_mismatches;
    bool m_stop = false;
    std::thread m_thread;
};

// The packet of the information query and the terminal's answer carrying `text`.
QByteArray InfoQueryPacket();
QByteArray InfoReply(const QByteArray& text);

// The information text of a 320 x 240 16-bit terminal with 64 slots at 115200,
// MaxBaud 921600, HardFont 0; each entry of `changes` ("MaxPictures = 512")
// replaces the line of its key or is added.
QByteArray TerminalInfoText(const QStringList& changes = {});

// Opens the link on the peer's device, the peer answering the information query
// with `infoText`; afterwards the link polls quickly (20 ms) so that tests of
// missing replies stay short. The traffic of the connection is not logged.
bool ConnectToPeer(CDevLink& link, ScriptedPeer& peer, const QByteArray& infoText = TerminalInfoText());

// A temporary folder whose path names no glyph size: the size of a font library
// is the first "W x H" pair in its whole path, and a random folder name such as
// /tmp/x-3x4AbC would hide the one in the file name.
std::unique_ptr<QTemporaryDir> FolderWithoutSizePair();

// Red across, green down, blue 100: colours that 5-6-5 cannot hold exactly, so dithering changes them.
QImage DitherGradient(int width, int height);

// Compiles a C11 program (warnings are errors) with its own folder on the include
// path and runs it: its standard output, or nothing with what failed in error.
// An empty error with nothing means there is no C compiler.
std::optional<QByteArray> CompileAndRunC(const QString& sourcePath, QString& error);

#pragma once

#include "link/StopToken.h"
#include "link/UploadMonitor.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The payload phase of one bulk upload. A worker thread writes the payload in
// chunks of about one hundredth (no larger than SetMaxChunk allows) and reports
// every write to the monitor, while the link's thread watches. The worker starts
// held at a gate: the watcher opens it, may close it again (the worker then waits
// before its next chunk) and may ask for an abort, which stops the worker after
// the chunk it is writing. A stop requested on the token ends the worker like an
// abort, also while it waits at the closed gate. Start, Resume, Pause, Abort and
// Join are called on the watching thread; the setters before Start.
class CBulkUpload {
public:
    // Writes every byte or fails; runs on the worker thread.
    using Writer = std::function<bool(const quint8* bytes, qint64 count)>;

    // The payload must stay valid and unchanged until Join has returned.
    CBulkUpload(const quint8* payload, int count, UploadMode mode, Writer writer, IUploadMonitor* monitor);
    // Aborts a running worker and waits for it.
    ~CBulkUpload();
    CBulkUpload(const CBulkUpload&) = delete;
    CBulkUpload& operator=(const CBulkUpload&) = delete;

    // Bytes per write: count / 100, at least 1.
    static int ChunkSize(int count);
    // Caps the bytes of one write (a positive count; anything else leaves ChunkSize).
    void SetMaxChunk(int bytes);
    // The token that ends the worker as an abort does; nullptr for none.
    void SetStopToken(const CStopToken* token) { m_stop = token; }
    // The bytes of each write but the last.
    int ChunkBytes() const { return m_chunk; }

    // Creates the worker, held at the gate; false when no thread can be created.
    bool Start();
    // Opens the gate.
    void Resume();
    // Closes the gate: the worker waits before its next chunk.
    void Pause();
    // Asks the worker to stop after its current chunk; also releases a paused worker.
    void Abort();
    // True once the worker has stopped writing, whatever the outcome.
    bool IsFinished() const { return m_finished.load(); }
    // Waits up to timeoutMs for the worker to finish; true when it has.
    bool WaitFinished(int timeoutMs);
    // Opens the gate and waits for the worker to end; true when every byte was
    // written and nobody asked for an abort.
    bool Join();

    // True once the watcher asked for an abort.
    bool AbortRequested() const { return m_abort.load(); }
    // True when the worker ended because of the stop token.
    bool Stopped() const { return m_stopped.load(); }

    UploadMode Mode() const { return m_mode; }
    int Total() const { return m_total; }
    int Sent() const { return m_sent.load(); }
    // TrafficClockNs() at the end of every write that succeeded, in order; read only after Join.
    const std::vector<qint64>& WriteTimes() const { return m_writeTimes; }

private:
    void Run();
    bool WritePayload();
    // Waits while the gate is closed; false when an abort or a stop was asked for.
    bool PassGate();
    // True when the watcher or the stop token asks the worker to end.
    bool MustEnd();
    void MarkFinished();

    const quint8* m_payload;
    const int m_total;
    const UploadMode m_mode;
    Writer m_writer;
    IUploadMonitor* m_monitor;
    int m_chunk;
    const CStopToken* m_stop = nullptr;

    std::atomic<bool> m_result{false};
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_sent{0};
    std::vector<qint64> m_writeTimes;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_gateOpen = false;
    std::thread m_thread;
};

// Swaps the two bytes of every 16-bit pixel in place; an odd last byte stays.
void SwapPixelBytes(quint8* pixels, int count);

/*
 * Runs an upload's payload writes on a thread of its own. The watching thread steers it through a
 * mutex-guarded gate flag, atomic abort and finished flags, and one condition variable that wakes
 * both the gated worker and anyone waiting for the end. Start only creates the thread; nothing is
 * written until Resume or Join opens the gate. The worker stamps each successful write, reports
 * progress after it, and finally stores its result and marks itself finished. It does so whether
 * WritePayload returned or threw.
 */
#include "link/BulkUpload.h"

#include "link/TrafficSink.h"

#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

CBulkUpload::CBulkUpload(const quint8* payload, int count, UploadMode mode, Writer writer, IUploadMonitor* monitor)
    : m_payload(payload), m_total(std::max(count, 0)), m_mode(mode), m_writer(std::move(writer)), m_monitor(monitor),
      m_chunk(ChunkSize(m_total)) {}

CBulkUpload::~CBulkUpload() {
    if (m_thread.joinable()) {
        Abort();
        m_thread.join();
    }
}

int CBulkUpload::ChunkSize(int count) {
    // 250 bytes give 2 per write; anything under 200 gives 1.
    return std::max(count / 100, 1);
}

void CBulkUpload::SetMaxChunk(int bytes) {
    // With a 10000-byte payload, SetMaxChunk(64) gives min(100, 64) = 64, and SetMaxChunk(0) gives
    // 100.
    m_chunk = bytes > 0 ? std::min(ChunkSize(m_total), bytes) : ChunkSize(m_total);
}

bool CBulkUpload::Start() {
    try {
        // One time per write; the worker never allocates while it writes.
        m_writeTimes.reserve(size_t((m_total + m_chunk - 1) / m_chunk));
        m_thread = std::thread([this] { Run(); });
    } catch (const std::exception& e) {
        qWarning("cannot start the upload thread: %s", e.what());
        return false;
    }
    return true;
}

void CBulkUpload::Resume() {
    std::lock_guard lock(m_mutex);
    m_gateOpen = true;
    m_changed.notify_all();
}

void CBulkUpload::Pause() {
    std::lock_guard lock(m_mutex);
    m_gateOpen = false;
}

void CBulkUpload::Abort() {
    std::lock_guard lock(m_mutex);
    m_abort = true;
    m_changed.notify_all();
}

bool CBulkUpload::WaitFinished(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the mutex, and MarkFinished notifies under it, so the end is
    // not missed.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_finished.load(); });
}

bool CBulkUpload::Join() {
    // Opening the gate first matters: otherwise a worker never resumed would stay at the gate and
    // the join would not return.
    Resume();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_finished && m_result;
}

bool CBulkUpload::MustEnd() {
    if (StopRequested(m_stop)) {
        // Sticky, so Stopped() stays true after the token is reset.
        m_stopped = true;
    }
    return m_abort || m_stopped;
}

bool CBulkUpload::PassGate() {
    std::unique_lock lock(m_mutex);
    // The token has no way to wake this wait, so the wait looks at it now and then.
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(CStopToken::kCheckMs),
                               [this] { return m_gateOpen || m_abort; })) {
        if (MustEnd()) {
            return false;
        }
    }
    // The gate may have opened because of an abort, so the abort and the token are checked once
    // more before writing.
    return !MustEnd();
}

void CBulkUpload::MarkFinished() {
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

bool CBulkUpload::WritePayload() {
    // Read once, so the writes of one run all use the same size.
    const int chunk = m_chunk;
    int sent = 0;
    while (sent < m_total) {
        if (!PassGate()) {
            return false;
        }
        // The payload is not framed and does not go to the communication log.
        const int n = std::min(chunk, m_total - sent);
        if (!m_writer(m_payload + sent, n)) {
            // Records a stop requested by now in Stopped(), even though the write failure alone
            // ends the loop.
            MustEnd();
            return false;
        }
        m_writeTimes.push_back(TrafficClockNs());
        sent += n;
        // Updated before Progress, so Sent() never lags the count the monitor was given.
        m_sent = sent;
        if (m_monitor != nullptr) {
            m_monitor->Progress(m_mode, m_total, sent);
        }
        if (MustEnd()) {
            return false;
        }
    }
    return true;
}

void CBulkUpload::Run() {
    bool ok = false;
    try {
        ok = WritePayload();
    } catch (const std::exception& e) {
        qWarning("upload failed: %s", e.what());
    } catch (...) {
        qWarning("upload failed");
    }
    // Stored before MarkFinished, so a waiter that sees the end also sees the final result.
    m_result = ok;
    MarkFinished();
}

void SwapPixelBytes(quint8* pixels, int count) {
    // For count 5, bytes 0/1 and 2/3 swap and byte 4 stays.
    for (int i = 0; i + 1 < count; i += 2) {
        std::swap(pixels[i], pixels[i + 1]);
    }
}

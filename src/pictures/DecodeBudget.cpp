#include "pictures/DecodeBudget.h"

#include <QImageReader>

#include <condition_variable>
#include <mutex>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

std::mutex g_mutex;
std::condition_variable g_released;
qint64 g_held = 0;

qint64 Budget() {
    return qint64(QImageReader::allocationLimit()) * kMiB;
}

} // namespace

CDecodeReservation::CDecodeReservation(qint64 bytes) : m_bytes(qMax<qint64>(bytes, 0)) {
    std::unique_lock lock(g_mutex);
    g_released.wait(lock, [this] {
        const qint64 budget = Budget();
        return budget <= 0 || g_held == 0 || g_held + m_bytes <= budget;
    });
    g_held += m_bytes;
}

CDecodeReservation& CDecodeReservation::operator=(CDecodeReservation&& other) noexcept {
    if (this != &other) {
        Release();
        m_bytes = other.m_bytes;
        other.m_bytes = 0;
    }
    return *this;
}

void CDecodeReservation::Release() {
    if (m_bytes == 0) {
        return;
    }
    {
        const std::lock_guard lock(g_mutex);
        g_held -= m_bytes;
        m_bytes = 0;
    }
    g_released.notify_all();
}

qint64 CDecodeReservation::HeldBytes() {
    const std::lock_guard lock(g_mutex);
    return g_held;
}

/*
 * Keeps one process-wide count of reserved decode bytes under a mutex. A reservation's constructor
 * blocks on the condition variable until its bytes fit. Release subtracts them and wakes every
 * waiter to check again.
 */
#include "pictures/DecodeBudget.h"

#include <QImageReader>

#include <condition_variable>
#include <mutex>

namespace {

constexpr qint64 kBytesPerMiB = 1024 * 1024;

std::mutex g_budgetMutex;
std::condition_variable g_budgetReleased;
qint64 g_budgetHeld = 0;

qint64 DecodeBudgetBytes() {
    return qint64(QImageReader::allocationLimit()) * kBytesPerMiB;
}

} // namespace

CDecodeReservation::CDecodeReservation(qint64 bytes) : m_bytes(qMax<qint64>(bytes, 0)) {
    std::unique_lock lock(g_budgetMutex);
    g_budgetReleased.wait(lock, [this] {
        const qint64 budget = DecodeBudgetBytes();
        // A budget of zero or less lets every reservation through at once. An empty pool admits
        // any size, so a reservation larger than the budget proceeds alone.
        return budget <= 0 || g_budgetHeld == 0 || g_budgetHeld + m_bytes <= budget;
    });
    g_budgetHeld += m_bytes;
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
        const std::lock_guard lock(g_budgetMutex);
        g_budgetHeld -= m_bytes;
        m_bytes = 0;
    }
    // Notifying after unlocking lets woken waiters take the mutex at once. All are woken because
    // the freed bytes may fit several of them.
    g_budgetReleased.notify_all();
}

qint64 CDecodeReservation::HeldBytes() {
    const std::lock_guard lock(g_budgetMutex);
    return g_budgetHeld;
}

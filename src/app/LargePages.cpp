#include "app/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

#ifdef __GLIBC__
// Moves the heap's end up to one small page short of the next large-page
// boundary. A large page is only given where none of its small pages is in use
// yet: a growth that started mid-page left its first megabytes, where the first
// buffers go, in small pages, and one that starts on the boundary has malloc's
// header written in its first page before the advice. That header now lands in
// the small page below the boundary. The skipped gap is never touched: it costs
// no memory.
void AlignHeapEnd() {
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (end == std::uintptr_t(-1)) {
        return;
    }
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t boundary = (end + page + kLargePage - 1) & ~(kLargePage - 1);
    ::sbrk(static_cast<intptr_t>(boundary - page - end));
}

// Makes the heap grow in steps of this size from now on, grows it by one step at
// once, before any of it is touched, and advises that step for large pages.
// Half a step must lie below the mapping threshold: an allocation above it gets
// a mapping of its own, and the heap would not grow at all.
void GrowHeapInLargeSteps(int step) {
    ::mallopt(M_TOP_PAD, step);
    AlignHeapEnd();
    // One allocation past the heap's end grows it by a whole step; volatile,
    // since compilers may drop an allocation whose memory is never used.
    const void* const before = ::sbrk(0);
    void* volatile growth = std::malloc(std::size_t(step) / 2);
    const void* const after = ::sbrk(0);
    if (growth != nullptr && before != reinterpret_cast<void*>(-1) && after > before) {
        AdviseLargePages(before, std::size_t(static_cast<const char*>(after) - static_cast<const char*>(before)));
    }
    std::free(growth);
}
#endif

} // namespace

void AdviseLargePages(const void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

void PrepareHeapForLargeBuffers() {
#ifdef __GLIBC__
    // A 4096 x 4096 picture at 32 bits is 64 MiB; larger ones still get mappings of their own.
    constexpr int kLargestHeapBuffer = 64 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBuffer);
    GrowHeapInLargeSteps(16 << 20);
#endif
}

void PrepareHeapForStartUp() {
#ifdef __GLIBC__
    // The window's buffers (its backing store among them) come from the heap
    // too, and what they free stays for the next, up to two steps.
    constexpr int kStep = 8 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kStep);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kStep);
    GrowHeapInLargeSteps(kStep);
#endif
}

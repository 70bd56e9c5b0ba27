#include "app/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// Makes the heap grow in steps of this size from now on, grows it by one step at
// once, before any of it is touched, and advises that step for large pages.
void GrowHeapInLargeSteps(int step) {
    ::mallopt(M_TOP_PAD, step);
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
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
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
    GrowHeapInLargeSteps(8 << 20);
#endif
}

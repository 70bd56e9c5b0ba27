#include "app/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    constexpr int kGrowthStep = 16 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBuffer);
    ::mallopt(M_TOP_PAD, kGrowthStep);
    // One allocation past the heap's end grows it by a whole step now, before any
    // of the step is touched, so that the advice can still take effect.
    // (volatile: compilers may drop an allocation whose memory is never used.)
    const void* const before = ::sbrk(0);
    void* volatile growth = std::malloc(kGrowthStep / 2);
    const void* const after = ::sbrk(0);
    if (growth != nullptr && before != reinterpret_cast<void*>(-1) && after > before) {
        AdviseLargePages(before, static_cast<const char*>(after) - static_cast<const char*>(before));
    }
    std::free(growth);
#endif
}

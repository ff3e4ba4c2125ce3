/*
 * Reads and trims the heap through glibc 2.33 or later; in other builds, and under
 * AddressSanitizer, it answers nullopt and trims nothing.
 */
#include "engine/platform/memory/ProcessMemory.h"

#include <cstdlib>

// The sanitizer's flag under gcc, its feature test under clang.
#if defined(__SANITIZE_ADDRESS__)
#define SHOWCASE_OWN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOWCASE_OWN_HEAP 1
#endif
#endif

#if defined(__GLIBC__) && !defined(SHOWCASE_OWN_HEAP)
#if __GLIBC_PREREQ(2, 33)
#define SHOWCASE_GLIBC_HEAP 1
#include <malloc.h>
#endif
#endif

namespace engine::ProcessMemory {

#if defined(SHOWCASE_GLIBC_HEAP)

std::optional<std::size_t> heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out separately mapped blocks, which hblkhd counts: 3 MB and 5 MB make 8 MB.
    return info.uordblks + info.hblkhd;
}

void releaseFreeHeap() {
    malloc_trim(0);
}

#else

std::optional<std::size_t> heapInUse() {
    return std::nullopt;
}

void releaseFreeHeap() {}

#endif

} // namespace engine::ProcessMemory

/*
 * Compares the heap in use before, during and after holding a 32 MiB block, and skips where no
 * count is available.
 */
#include "engine/platform/memory/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace engine;

TEST(ProcessMemory, AHeldBlockCountsAsHeapInUseUntilFreed) {
    const auto before = ProcessMemory::heapInUse();
    if (!before) GTEST_SKIP() << "this C library (or the sanitizer's heap) does not count the heap";
    constexpr std::size_t Block = 32u << 20;
    auto* block = static_cast<char*>(std::malloc(Block));
    ASSERT_NE(block, nullptr);
    // Writing to the whole block makes it memory in real use, not just reserved addresses.
    std::memset(block, 1, Block);
    const auto held = ProcessMemory::heapInUse();
    std::free(block);
    ProcessMemory::releaseFreeHeap();
    const auto after = ProcessMemory::heapInUse();
    ASSERT_TRUE(held && after);
    EXPECT_GE(*held, *before + Block);
    EXPECT_LT(*after, *held);
}

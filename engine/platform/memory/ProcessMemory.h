#pragma once

#include <cstddef>
#include <optional>

/// What the C library knows of this process's heap. Only some C libraries can tell, and a
/// sanitizer's heap is its own, which the C library never sees: there the answers say so.
namespace engine::ProcessMemory {

/// Bytes the program holds on the heap (small blocks and separately mapped large ones); nullopt
/// where the C library cannot count them.
std::optional<std::size_t> heapInUse();

/// Gives the heap's free memory back to the system where the C library can; otherwise nothing.
void releaseFreeHeap();

} // namespace engine::ProcessMemory

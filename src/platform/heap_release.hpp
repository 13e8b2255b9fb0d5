// Hands freed heap memory back to the system. The allocator keeps what a
// large reply used (tens of megabytes for a long page list) for later
// allocations that a notes window never makes.
#pragma once

#include <cstddef>

namespace papyra::platform {

// Worth calling after a block of at least this size was freed.
constexpr std::size_t kLargeBlock = 1024 * 1024;

void release_free_heap();

}  // namespace papyra::platform

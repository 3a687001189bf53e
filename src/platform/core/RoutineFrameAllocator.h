#pragma once

#include <cstddef>

namespace engine {

// Recycles coroutine frames by size class (64 bytes to 4 KiB, powers of two) so that routines
// started in steady play take no heap allocation. Blocks are kept for the life of the process;
// larger frames go to the global heap. Main thread only, like the routines themselves.
class RoutineFrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine

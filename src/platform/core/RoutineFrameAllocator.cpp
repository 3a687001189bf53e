#include "platform/core/RoutineFrameAllocator.h"

#include <array>
#include <new>

namespace engine {

namespace {
constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 7;  // 64, 128, ..., 4096

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
  static std::array<FreeBlock*, kClasses> lists{};
  return lists;
}

// Index of the smallest class that holds `size`, or kClasses when none does.
std::size_t ClassOf(std::size_t size) {
  std::size_t index = 0;
  for (std::size_t capacity = kSmallest; index < kClasses; ++index, capacity *= 2)
    if (size <= capacity) break;
  return index;
}
}  // namespace

// Under AddressSanitizer frames go straight to the heap, so a use after a routine ended is
// caught instead of landing in a recycled block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* RoutineFrameAllocator::Allocate(std::size_t size) {
  const std::size_t index = kRecycle ? ClassOf(size) : kClasses;
  if (index == kClasses) return ::operator new(size);
  FreeBlock*& head = FreeLists()[index];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return ::operator new(kSmallest << index);
}

void RoutineFrameAllocator::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t index = kRecycle ? ClassOf(size) : kClasses;
  if (index == kClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = FreeLists()[index];
  FreeLists()[index] = freed;
}

}  // namespace engine

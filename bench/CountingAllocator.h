#pragma once
// Replaces the global operator new and delete of the benchmark program that includes it, to
// count heap allocations (and, on request, print the stacks of the next few). Include it in
// exactly one source file of a program: each bench_*.cpp is its own program.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<long long> heapAllocations{0};
inline std::atomic<int> tracesLeft{0};
inline thread_local bool tracing = false;

inline long long HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }
// Prints the call stacks of the next `count` allocations to standard error (0 stops it).
inline void TraceNextAllocations(int count) { tracesLeft.store(count, std::memory_order_relaxed); }

inline void NoteAllocation() {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (tracesLeft.load(std::memory_order_relaxed) > 0 && !tracing) {
    tracing = true;
    tracesLeft.fetch_sub(1);
    void* frames[24];
    const int depth = backtrace(frames, 24);
    static const char kRule[] = "---- allocation ----\n";
    (void)!write(STDERR_FILENO, kRule, sizeof kRule - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tracing = false;
  }
}

inline void* Allocate(std::size_t size) {
  NoteAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  NoteAllocation();
  const std::size_t a = static_cast<std::size_t>(alignment);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace bench_support

// The replacements pair malloc with free themselves; g++ cannot see that across inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return bench_support::Allocate(size); }
void* operator new[](std::size_t size) { return bench_support::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench_support::NoteAllocation();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  bench_support::NoteAllocation();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return bench_support::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return bench_support::AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

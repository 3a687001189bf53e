#pragma once
// Replaces the global operator new and delete of the benchmark program that includes it, to
// count heap allocations. Include it in exactly one source file of a program (each bench_*.cpp
// is its own program), and read HeapAllocations() before and after the work under test.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long long> heapAllocations{0};
inline long long HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

// The replacements pair malloc with free themselves; g++ cannot see that across inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench_support::heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

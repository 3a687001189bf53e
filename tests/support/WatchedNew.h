#pragma once
// Replaces the global operator new of the program that includes it (include it in exactly one
// source file of a program of its own) so a test can watch what is asked for while it looks:
// the number of requests and the largest single one.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace watched_new {

inline bool watching = false;
inline long requests = 0;
inline std::size_t largest = 0;

inline void* Allocate(std::size_t size) {
  if (watching) {
    ++requests;
    if (size > largest) largest = size;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace watched_new

void* operator new(std::size_t size) { return watched_new::Allocate(size); }
void* operator new[](std::size_t size) { return watched_new::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

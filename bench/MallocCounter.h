#pragma once
// Replaces malloc and its family in the benchmark program that includes it, to count every heap
// allocation made in the process (C libraries included, which operator new does not see) and
// to tell who made it: while recording, each allocation's caller address is kept, and after
// the recording the addresses are sorted by the library they lie in. Include it in exactly one
// source file of a program.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench_support {

// Who allocates: our code (the program and the C++ library it calls), the SDL libraries (SDL2,
// its font, image and mixer libraries and what they draw on: FreeType, HarfBuzz, PNG), SQLite,
// Chipmunk2D, and the rest (the C library itself ...).
//
// To find where our own allocations come from, set PEGFALL_MALLOC_TRACE=N: the call stacks of
// the first N of them made while recording are printed to standard error (addresses; resolve
// them with addr2line -f -C -e <program>).
enum class Allocator : std::uint8_t { Ours, Sdl, Sqlite, Chipmunk, Other, Count };

class MallocCounter {
 public:
  static constexpr std::size_t kMaxRecorded = 1 << 22;

  static void Start() {
    if (const char* trace = std::getenv("PEGFALL_MALLOC_TRACE")) {
      traceLeft_ = std::atoi(trace);
      void* warm[1];
      backtrace(warm, 1);  // loads what backtrace needs now, outside the recording
    }
    recorded_.store(0, std::memory_order_relaxed);
    recording_.store(true, std::memory_order_release);
  }
  // Stops and returns the allocations by who made them.
  static std::array<long long, static_cast<std::size_t>(Allocator::Count)> Stop() {
    recording_.store(false, std::memory_order_release);
    std::array<long long, static_cast<std::size_t>(Allocator::Count)> counts{};
    const std::size_t n = std::min<std::size_t>(recorded_.load(), kMaxRecorded);
    std::map<void*, Allocator> known;
    for (std::size_t i = 0; i < n; ++i) {
      void* caller = callers_[i];
      auto found = known.find(caller);
      if (found == known.end()) found = known.emplace(caller, Classify(caller)).first;
      ++counts[static_cast<std::size_t>(found->second)];
    }
    return counts;
  }

  static std::size_t Recorded() { return recorded_.load(); }
  static void Note(void* caller) {
    if (!recording_.load(std::memory_order_relaxed)) return;
    const std::size_t i = recorded_.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxRecorded) callers_[i] = caller;
    if (traceLeft_ > 0 && !tracing_) Trace(caller);
  }

 private:
  static Allocator Classify(void* caller) {
    Dl_info info{};
    if (!dladdr(caller, &info) || !info.dli_fname) return Allocator::Other;
    const std::string file = info.dli_fname;
    const auto has = [&file](const char* part) { return file.find(part) != std::string::npos; };
    if (has("libSDL2") || has("libfreetype") || has("libharfbuzz") || has("libpng")) return Allocator::Sdl;
    if (has("libsqlite")) return Allocator::Sqlite;
    if (has("libchipmunk")) return Allocator::Chipmunk;
    if (has("libc.so") || has("ld-linux") || has("libm.so")) return Allocator::Other;
    return Allocator::Ours;  // the program itself, libstdc++
  }

  // Prints the stack of an allocation of ours (backtrace_symbols_fd allocates nothing; telling
  // whose it is does, and those nested allocations are counted too: tracing is for finding
  // sources, not for the figures).
  static void Trace(void* caller) {
    tracing_ = true;
    if (Classify(caller) == Allocator::Ours) {
      --traceLeft_;
      void* frames[24];
      const int depth = backtrace(frames, 24);
      static constexpr char kSeparator[] = "---- allocation of ours\n";
      (void)!write(2, kSeparator, sizeof kSeparator - 1);
      backtrace_symbols_fd(frames, depth, 2);
    }
    tracing_ = false;
  }

  static inline int traceLeft_ = 0;
  static inline thread_local bool tracing_ = false;
  static inline std::atomic<bool> recording_{false};
  static inline std::atomic<std::size_t> recorded_{0};
  static inline void* callers_[kMaxRecorded];
};

}  // namespace bench_support

extern "C" {
void* malloc(std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  bench_support::MallocCounter::Note(__builtin_return_address(0));
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

#pragma once
// The CPU time of the calling thread. On a machine whose cores are shared, the wall clock also
// counts the time a thread waits for a core, which follows the machine's load rather than the
// code; the benchmarks report both.
#include <time.h>

namespace bench_support {

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench_support

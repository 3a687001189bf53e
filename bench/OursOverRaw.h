#pragma once
// Times our layer against the raw library it wraps in one run: both are stepped in turn, so that
// the machine's moods hit both alike, and the benchmark reports each per step and the ratio
// ours / raw. Use with UseManualTime().
#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

template <class Raw, class Ours>
void MeasureOursOverRaw(benchmark::State& state, Raw& raw, Ours& ours) {
  using Clock = std::chrono::steady_clock;
  double rawSeconds = 0, ourSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    raw.Step();
    const auto t1 = Clock::now();
    ours.Step();
    const auto t2 = Clock::now();
    rawSeconds += std::chrono::duration<double>(t1 - t0).count();
    ourSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["raw_us_per_step"] = rawSeconds / steps * 1e6;
  state.counters["ours_us_per_step"] = ourSeconds / steps * 1e6;
  state.counters["ratio"] = ourSeconds / rawSeconds;
}

}  // namespace bench_support

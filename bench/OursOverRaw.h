#pragma once
// Times our layer against the raw library it wraps in one run: both are stepped in turn, so that
// the machine's moods hit both alike, and the benchmark reports each per step and the ratio
// ours / raw. Use with UseManualTime().
//
// Each side is timed by the CPU time of this thread, not by the wall clock: on a machine whose
// cores are shared, the time the thread waits for a core would otherwise land on whichever side
// happened to be running, and the ratios and fitted exponents would follow the machine's load.
// The manual time of an iteration (what the benchmark's own Time column shows) stays the wall
// clock's, and wall_ratio gives the ratio by the wall clock for comparison.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ThreadClock.h"

namespace bench_support {

// Mean seconds per step of each side over a run: CPU time, and wall-clock time for comparison.
struct OursOverRawTimes {
  double rawSeconds = 0;
  double ourSeconds = 0;
  double rawWallSeconds = 0;
  double ourWallSeconds = 0;
};

// `afterStep` runs after each pair of steps, outside the timing (to read what a step reported).
template <class Raw, class Ours, class AfterStep>
OursOverRawTimes MeasureOursOverRaw(benchmark::State& state, Raw& raw, Ours& ours, AfterStep afterStep) {
  using Clock = std::chrono::steady_clock;
  const auto wall = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  OursOverRawTimes total;
  for (auto _ : state) {
    const auto w0 = Clock::now();
    const double t0 = ThreadSeconds();
    raw.Step();
    const double t1 = ThreadSeconds();
    const auto w1 = Clock::now();
    ours.Step();
    const double t2 = ThreadSeconds();
    const auto w2 = Clock::now();
    total.rawSeconds += t1 - t0;
    total.ourSeconds += t2 - t1;
    total.rawWallSeconds += wall(w0, w1);
    total.ourWallSeconds += wall(w1, w2);
    state.SetIterationTime(wall(w0, w2));
    afterStep();
  }
  const double steps = static_cast<double>(state.iterations());
  const OursOverRawTimes mean{total.rawSeconds / steps, total.ourSeconds / steps, total.rawWallSeconds / steps,
                              total.ourWallSeconds / steps};
  state.counters["raw_us_per_step"] = mean.rawSeconds * 1e6;
  state.counters["ours_us_per_step"] = mean.ourSeconds * 1e6;
  state.counters["ratio"] = mean.ourSeconds / mean.rawSeconds;
  state.counters["wall_ratio"] = mean.ourWallSeconds / mean.rawWallSeconds;
  return mean;
}

template <class Raw, class Ours>
OursOverRawTimes MeasureOursOverRaw(benchmark::State& state, Raw& raw, Ours& ours) {
  return MeasureOursOverRaw(state, raw, ours, [] {});
}

}  // namespace bench_support

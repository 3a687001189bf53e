// Cost of the frame loop for components that do nothing per frame, stepped headless at 1/60 s.
//
//  - BM_FrameLoopIdleComponents/N: N components whose per-frame hook is empty, each on its own
//    scene object. Reported per component per frame.
//  - BM_FrameLoopHooklessVsEmpty: a scene of 10,000 components that have no per-frame hooks at
//    all (they only react to being enabled) against an empty scene, stepped in alternating blocks
//    in one process. Counters: hookless_ns and empty_ns per frame, and their ratio.
//
// Target: ratio at most 1.1 (idle components cost nothing per frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Idle : engine::Component {
  void OnFrame() override {}
};

struct Hookless : engine::Component {
  void OnEnable() override { ++enables; }
  int enables = 0;
};

void BM_FrameLoopIdleComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine engine;
  for (int i = 0; i < count; ++i) engine.scene().CreateObject().AddComponent<Idle>();
  engine.RunFrames(2);  // past the before-first-frame pass
  for (auto _ : state) engine.Frame(1.f / 60.f);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameLoopIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr int kHooklessComponents = 10000;
constexpr int kFramesPerBlock = 5000;

// Seconds for one block of frames of a fresh engine holding `components` hookless components.
double TimeBlock(int components) {
  engine::Engine engine;
  for (int i = 0; i < components; ++i) engine.scene().CreateObject().AddComponent<Hookless>();
  engine.RunFrames(2);  // past the before-first-frame pass
  const auto start = Clock::now();
  for (int i = 0; i < kFramesPerBlock; ++i) engine.Frame(1.f / 60.f);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FrameLoopHooklessVsEmpty(benchmark::State& state) {
  double hookless = 0, empty = 0;
  int blocks = 0;
  for (auto _ : state) {
    hookless += TimeBlock(kHooklessComponents);
    empty += TimeBlock(0);
    ++blocks;
  }
  const double frames = static_cast<double>(blocks) * kFramesPerBlock;
  state.counters["hookless_ns"] = hookless * 1e9 / frames;
  state.counters["empty_ns"] = empty * 1e9 / frames;
  state.counters["ratio"] = hookless / empty;
}
BENCHMARK(BM_FrameLoopHooklessVsEmpty)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

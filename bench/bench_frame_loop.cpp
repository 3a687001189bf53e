// Cost of the frame loop per idle component: 10,000 components whose per-frame hook is empty,
// on 10,000 scene objects, stepped headless at 1/60 s. Reported per component per frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {

struct Idle : engine::Component {
  void OnFrame() override {}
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

}  // namespace

BENCHMARK_MAIN();

// Spawning and despawning balls through the object pool. The ball is the template in
// bench/assets/templates/Ball.json: a 2D body and a sprite on the root, a circle collider on a
// child tagged "Ball" (the platform's real components, registered as the game registers them).
//
// The target is no allocation per spawn-despawn cycle once the pool is warm: this program
// replaces the global operator new to count heap allocations, and each benchmark reports them
// per ball. BM_InstantiateDestroy builds and destroys the same ball without the pool, for the
// ratio of the two in one run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"

#include "CountingAllocator.h"

using bench_support::HeapAllocations;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUpCycles = 4;

// The registry, the bench's assets and a running engine with the ball template read.
class BallBench {
 public:
  BallBench() : library_(registry_, std::filesystem::path(__FILE__).parent_path() / "assets") {
    engine::RegisterPlatformComponents(registry_);
    ball_ = library_.LoadTemplate("Ball");
    if (!ball_) engine::Log::Error("bench_pool: the ball template could not be read");
  }
  engine::Engine& engine() { return engine_; }
  const engine::Template& ball() const { return *ball_; }
  bool ready() const { return ball_ != nullptr; }
  // Balls in a row, far enough apart that they never touch.
  static engine::Vector3 Place(int i) { return {static_cast<float>(i) * 2.f, 10.f, 0.f}; }

 private:
  engine::ComponentRegistry registry_;
  engine::AssetLibrary library_;
  engine::Engine engine_;
  const engine::Template* ball_ = nullptr;
};

// One cycle per iteration: `balls` balls are spawned, a frame runs (the physics steps with the
// balls falling; not timed, and its allocations counted apart), then every ball is despawned.
// The frame matters: the physics world re-indexes its shapes during a step, so spawning and
// despawning over and over with no step in between is not a case the game has.
template <class Spawn, class Despawn>
void MeasureCycles(benchmark::State& state, BallBench& bench, Spawn spawn, Despawn despawn) {
  const int balls = static_cast<int>(state.range(0));
  std::vector<engine::GameObject*> live;
  live.reserve(static_cast<std::size_t>(balls));
  long long cycleAllocations = 0, frameAllocations = 0;
  const auto cycle = [&](bool timed) {
    const long long start = HeapAllocations();
    for (int i = 0; i < balls; ++i) live.push_back(&spawn(BallBench::Place(i)));
    const long long spawned = HeapAllocations();
    if (timed) state.PauseTiming();
    bench.engine().Frame(kFrame);
    if (timed) state.ResumeTiming();
    const long long stepped = HeapAllocations();
    for (engine::GameObject* ball : live) despawn(*ball);
    live.clear();
    if (timed) {
      cycleAllocations += (spawned - start) + (HeapAllocations() - stepped);
      frameAllocations += stepped - spawned;
    }
  };
  for (int i = 0; i < kWarmUpCycles; ++i) cycle(false);
  for (auto _ : state) cycle(true);
  const double cycles = static_cast<double>(state.iterations()) * balls;
  state.counters["allocs_per_cycle"] = static_cast<double>(cycleAllocations) / cycles;
  state.counters["frame_allocs"] = static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * balls);
}

void BM_PoolSpawnDespawn(benchmark::State& state) {
  BallBench bench;
  if (!bench.ready()) return state.SkipWithError("no ball template");
  engine::ObjectPool& pool = bench.engine().pool();
  MeasureCycles(
      state, bench, [&](engine::Vector3 at) -> engine::GameObject& { return pool.Spawn(bench.ball(), at, {}); },
      [&](engine::GameObject& ball) { pool.Despawn(ball); });
}
BENCHMARK(BM_PoolSpawnDespawn)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

// The same balls without the pool: built from the decoded template, destroyed at once (their
// memory goes at the next frame's flush point).
void BM_InstantiateDestroy(benchmark::State& state) {
  BallBench bench;
  if (!bench.ready()) return state.SkipWithError("no ball template");
  engine::Scene& scene = bench.engine().scene();
  MeasureCycles(
      state, bench,
      [&](engine::Vector3 at) -> engine::GameObject& { return bench.ball().Instantiate(scene, at, {}); },
      [&](engine::GameObject& ball) { scene.DestroyImmediate(ball); });
}
BENCHMARK(BM_InstantiateDestroy)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

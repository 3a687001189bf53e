// The full frame of the shipped main scene on its largest board: logic, physics and drawing, the
// picture drawn offscreen at 540 x 960 by the same renderer the window uses (SDL's software
// renderer, so no graphics card helps).
//
//  - BM_FullFrame/N: N = 1,000, 2,000 and 5,000 balls in flight (see ShippedBoard.h for how they
//    are kept in flight). Counters: median, 90th centile and mean full-frame cost in ms; the mean
//    split into physics_ms (the fixed step with its notifications, measured from inside the frame
//    by the probe), draw_ms (the render phase) and logic_ms (the rest: input, hooks, routines,
//    tweens, destruction); cpu_median_ms and cpu_mean_ms, the same frames by the CPU time of the
//    thread (the wall clock also counts waiting for a core on a busy machine, see
//    ThreadClock.h); the batched geometry calls, text copies (copy_calls), vertices and the
//    stamps and text copies blended by our own code (straight_blocks) of the last picture;
//    balls in flight; and the heap allocations per frame, counted at malloc itself and
//    sorted by who made them: allocs_ours (our code), allocs_sdl (SDL and its libraries),
//    allocs_sqlite, allocs_chipmunk and allocs_other.
//
// Targets: at most 8 ms per full frame at 2,000 balls and 16 ms at 5,000; no allocation per
// frame in our code.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"

#include "MallocCounter.h"
#include "ShippedBoard.h"
#include "ThreadClock.h"

using bench_support::Allocator;
using bench_support::Centile;
using bench_support::MallocCounter;
using bench_support::Clock;
using bench_support::ShippedBoard;

namespace {

constexpr double kWarmUpSeconds = 90;  // as in bench_board: the balls all out of the supply
constexpr int kTimedFrames = 600;  // 10 s of play
// The picture's caches filled before the timing, and the text cache through a whole turn of
// dropping the texts unused for 180 frames (its sweeps come every 60).
constexpr int kDrawnWarmUpFrames = 400;

// The scene renderer with a stopwatch around it: the render phase's share of the frame.
class TimedRenderer : public engine::FrameRenderer {
 public:
  explicit TimedRenderer(SDL_Renderer* target) : renderer_(target) {}
  void Render(engine::Scene& scene) override {
    const auto start = Clock::now();
    renderer_.Render(scene);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const engine::RenderStats& Stats() const { return renderer_.LastStats(); }
  double seconds = 0;

 private:
  engine::SceneRenderer renderer_;
};

void BM_FullFrame(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  ShippedBoard game(balls);
  engine::OffscreenTarget target(engine::Screen::Width(), engine::Screen::Height());
  if (!target.IsValid()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  TimedRenderer renderer(target.renderer());
  game.Play(kWarmUpSeconds);  // undrawn: drawing does not change the play
  game.engine().SetRenderer(&renderer);
  for (int i = 0; i < kDrawnWarmUpFrames; ++i) game.Frame();

  std::vector<double> frameMs;
  frameMs.reserve(kTimedFrames);
  double totalSeconds = 0, inFlightSum = 0;
  renderer.seconds = 0;
  game.probe().seconds = 0;
  game.probe().timing = true;
  std::vector<double> frameCpuMs;
  frameCpuMs.reserve(kTimedFrames);
  MallocCounter::Start();
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = bench_support::ThreadSeconds();
    game.Frame();
    frameCpuMs.push_back((bench_support::ThreadSeconds() - cpuStart) * 1e3);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1e3);
    totalSeconds += seconds;
    inFlightSum += game.InFlight();
  }
  const auto allocations = MallocCounter::Stop();
  game.probe().timing = false;
  game.engine().SetRenderer(nullptr);

  const double frames = static_cast<double>(frameMs.size());
  const double meanMs = totalSeconds * 1e3 / frames;
  const double physicsMs = game.probe().seconds * 1e3 / frames;
  const double drawMs = renderer.seconds * 1e3 / frames;
  state.counters["median_ms"] = Centile(frameMs, 0.5);
  state.counters["p90_ms"] = Centile(frameMs, 0.9);
  state.counters["mean_ms"] = meanMs;
  state.counters["cpu_median_ms"] = Centile(frameCpuMs, 0.5);
  double cpuTotalMs = 0;
  for (double ms : frameCpuMs) cpuTotalMs += ms;
  state.counters["cpu_mean_ms"] = cpuTotalMs / frames;
  state.counters["physics_ms"] = physicsMs;
  state.counters["draw_ms"] = drawMs;
  state.counters["logic_ms"] = meanMs - physicsMs - drawMs;
  state.counters["geometry_calls"] = renderer.Stats().geometryCalls;
  state.counters["vertices"] = renderer.Stats().vertices;
  state.counters["copy_calls"] = renderer.Stats().copyCalls;
  state.counters["straight_blocks"] = renderer.Stats().straightBlocks;
  state.counters["in_flight"] = inFlightSum / frames;
  const auto perFrame = [&](Allocator who) { return static_cast<double>(allocations[static_cast<std::size_t>(who)]) / frames; };
  state.counters["allocs_ours"] = perFrame(Allocator::Ours);
  state.counters["allocs_sdl"] = perFrame(Allocator::Sdl);
  state.counters["allocs_sqlite"] = perFrame(Allocator::Sqlite);
  state.counters["allocs_chipmunk"] = perFrame(Allocator::Chipmunk);
  state.counters["allocs_other"] = perFrame(Allocator::Other);
}
BENCHMARK(BM_FullFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of our 2D physics layer against raw Chipmunk2D, on a pegboard: 500 to 5,000 balls
// (radius 0.1) on a layer that does not touch itself, falling through 16 staggered rows of pins
// (radius 0.05, bounce 0.5), each ball put back at the top when it leaves the bottom.
//
//  - the peer, raw Chipmunk2D (RawBoard): a cpSpace built by hand with the same shapes and
//    materials, Chipmunk's spatial hash (cells of 0.25, a little more than a ball, 10,000
//    buckets) and its solver defaults, one cpSpaceStep per fixed step, balls put back with
//    cpBodySetPosition; the collision slop is ours, so that both boards run the same contacts;
//  - ours (EngineBoard): the same board as scene objects in an Engine (each ball a Rigidbody2D on
//    a root object and a CircleCollider2D on a child, each pin a CircleCollider2D), stepped
//    through Physics2DWorld::Step with its defaults, no-tunnelling sub-steps included, so the
//    time includes transform sync and write-back; no component on this board overrides a contact
//    hook, so no contact is recorded or delivered; balls put back by moving their transforms;
//  - BM_OursVsRaw: both boards stepped in turn in one run, reporting each per step (CPU time of
//    the thread, see OursOverRaw.h), the ratio ours / raw (the target is at most 1.0 from 2,000
//    balls on), the same ratio by the wall clock, and our sub-steps per step. At the end the
//    program prints the cost exponent of each, fitted over 500 to 5,000 balls (time ~ balls^k;
//    the target for ours is k <= 1.15);
//  - BM_RawChipmunk, BM_OurPhysics: each board alone, 500 to 5,000 balls; the program prints
//    their exponents too. Stepped in turn, the two boards share the caches, which from some
//    thousands of balls on no longer hold both: that steepens both exponents in BM_OursVsRaw;
//  - BM_OursVsRawPinsListen: BM_OursVsRaw with a component on every pin that hears collision
//    entries, as the game's pins do: our time then includes recording and delivering each entry
//    (not part of the fitted exponents);
//  - BM_SmallScene: tens of balls, with an object that moves every step as the game's tweens do;
//    the cost per ball per step of each board;
//  - BM_PoolCycle: deactivating and reactivating a warm ball (what the object pool does), with
//    the heap allocations it makes.
// The two boards run the same simulation: the same start, the same materials after mixing and
// the same put-back points, so both step the same contacts.
//
// On a machine shared with others, the 5,000-ball point swings by up to two times from one run
// to the next (both boards are then waiting on memory), and a single run's exponent with it.
// So by default each benchmark runs three times, the runs of all ball counts shuffled together,
// and the printed figures are medians (--benchmark_repetitions and
// --benchmark_enable_random_interleaving on the command line take precedence).
//
// allocs_per_step / allocs_per_cycle count every malloc, calloc and realloc in the process while
// the timed loop runs (this program replaces them with counting wrappers around glibc's own).
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"

#include "OursOverRaw.h"
#include "ThreadClock.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}

namespace {

constexpr float kBallRadius = 0.1f;
constexpr float kPinRadius = 0.05f;
constexpr float kPinBounce = 0.5f;
constexpr float kFriction = 0.4f;
constexpr int kRows = 16;
constexpr float kRowGap = 0.6f;
constexpr float kPinGap = 0.5f;
constexpr float kHalfWidth = 6.f;
constexpr float kBottom = -kRows * kRowGap - 1.f;
constexpr int kBallLayer = 1;
constexpr float kFixedDelta = 0.02f;
constexpr int kWarmUpSteps = 300;  // 6 s: the first balls have gone round, the board is full
// Chipmunk's spatial hash for the peer: cells a little larger than a ball.
constexpr cpFloat kHashCellSize = 0.25;
constexpr int kHashCellCount = 10000;

std::vector<engine::Vector2> PinPlaces() {
  std::vector<engine::Vector2> pins;
  for (int row = 0; row < kRows; ++row) {
    const float y = -0.3f - row * kRowGap;
    for (float x = -kHalfWidth + (row % 2) * kPinGap * 0.5f; x <= kHalfWidth; x += kPinGap)
      pins.push_back({x, y});
  }
  return pins;
}

// A put-back point for ball `index` on its `round`-th trip: the same in both boards.
engine::Vector2 DropPoint(std::size_t index, std::uint32_t round) {
  std::uint32_t h = static_cast<std::uint32_t>(index) * 2654435761u ^ (round + 1) * 2246822519u;
  h ^= h >> 15;
  h *= 2654435761u;
  h ^= h >> 13;
  const float u = static_cast<float>(h & 0xffffu) / 65535.f;
  const float v = static_cast<float>((h >> 16) & 0xffffu) / 65535.f;
  return {(u * 2 - 1) * (kHalfWidth - 0.3f), round == 0 ? 0.5f + v * 9.f : 0.5f + v * 1.f};
}

// The board on Chipmunk alone.
class RawBoard {
 public:
  explicit RawBoard(int ballCount) : space_(cpSpaceNew()), rounds_(ballCount, 0) {
    cpSpaceUseSpatialHash(space_, kHashCellSize, kHashCellCount);
    cpSpaceSetGravity(space_, cpv(0, -9.81f));
    cpSpaceSetCollisionSlop(space_, engine::Physics2DWorld::kDefaultCollisionSlop);
    for (engine::Vector2 at : PinPlaces()) {
      cpShape* pin = cpSpaceAddShape(
          space_, cpCircleShapeNew(cpSpaceGetStaticBody(space_), kPinRadius, cpv(at.x, at.y)));
      cpShapeSetElasticity(pin, kPinBounce);
      cpShapeSetFriction(pin, std::sqrt(kFriction));
      shapes_.push_back(pin);
    }
    // Bounce 1 on the ball: Chipmunk multiplies, so the contact bounces by the pin's 0.5, as the
    // larger-bounce rule of our layer gives.
    const cpShapeFilter ballFilter = cpShapeFilterNew(CP_NO_GROUP, 1u << kBallLayer, ~(1u << kBallLayer));
    for (int i = 0; i < ballCount; ++i) {
      cpBody* body = cpSpaceAddBody(space_, cpBodyNew(1, cpMomentForCircle(1, 0, kBallRadius, cpvzero)));
      const engine::Vector2 at = DropPoint(static_cast<std::size_t>(i), 0);
      cpBodySetPosition(body, cpv(at.x, at.y));
      cpShape* shape = cpSpaceAddShape(space_, cpCircleShapeNew(body, kBallRadius, cpvzero));
      cpShapeSetElasticity(shape, 1);
      cpShapeSetFriction(shape, std::sqrt(kFriction));
      cpShapeSetFilter(shape, ballFilter);
      balls_.push_back(body);
      shapes_.push_back(shape);
    }
  }
  ~RawBoard() {
    for (cpShape* shape : shapes_) {
      cpSpaceRemoveShape(space_, shape);
      cpShapeFree(shape);
    }
    for (cpBody* body : balls_) {
      cpSpaceRemoveBody(space_, body);
      cpBodyFree(body);
    }
    cpSpaceFree(space_);
  }
  RawBoard(const RawBoard&) = delete;
  RawBoard& operator=(const RawBoard&) = delete;

  void Step() {
    cpSpaceStep(space_, kFixedDelta);
    for (std::size_t i = 0; i < balls_.size(); ++i) {
      if (cpBodyGetPosition(balls_[i]).y >= kBottom) continue;
      const engine::Vector2 at = DropPoint(i, ++rounds_[i]);
      cpBodySetPosition(balls_[i], cpv(at.x, at.y));
      cpBodySetVelocity(balls_[i], cpvzero);
    }
  }

 private:
  cpSpace* space_;
  std::vector<cpBody*> balls_;
  std::vector<cpShape*> shapes_;
  std::vector<std::uint32_t> rounds_;
};

// What a game's pin does on a ball's entry, reduced to counting it.
class PinHit final : public engine::Component {
 public:
  explicit PinHit(std::uint64_t& hits) : hits_(&hits) {}
  void OnCollisionEnter2D(engine::Collision2D&) override { ++*hits_; }

 private:
  std::uint64_t* hits_;
};

enum class PinsListen { No, Yes };

// The board as the game builds it, on our components.
class EngineBoard {
 public:
  explicit EngineBoard(int ballCount, PinsListen pinsListen = PinsListen::No) : rounds_(ballCount, 0) {
    engine::Physics2DWorld& world = engine_.physics2d();
    world.SetLayersCollide(kBallLayer, kBallLayer, false);
    engine::Scene& scene = engine_.scene();
    for (engine::Vector2 at : PinPlaces()) {
      engine::GameObject& pin = scene.CreateObject("pin");
      pin.transform().SetPosition({at.x, at.y, 0});
      pin.AddComponent<engine::CircleCollider2D>(kPinRadius)->SetMaterial({kPinBounce, kFriction});
      if (pinsListen == PinsListen::Yes) pin.AddComponent<PinHit>(pinHits_);
    }
    for (int i = 0; i < ballCount; ++i) {
      engine::GameObject& root = scene.CreateObject("ball");
      const engine::Vector2 at = DropPoint(static_cast<std::size_t>(i), 0);
      root.transform().SetPosition({at.x, at.y, 0});
      root.SetLayer(kBallLayer);
      bodies_.push_back(root.AddComponent<engine::Rigidbody2D>());
      transforms_.push_back(&root.transform());
      engine::GameObject& shape = scene.CreateObject("ball.shape", &root);
      shape.SetTag("Ball");
      shape.SetLayer(kBallLayer);
      shape.AddComponent<engine::CircleCollider2D>(kBallRadius)->SetMaterial({0, kFriction});
      balls_.push_back(&root);
    }
  }

  // An object with no physics that moves every step, as the game's tweens move its pictures and
  // money: the physics then finds something moved on each step and looks at every transform.
  void AddMovingDecoration() { decoration_ = &engine_.scene().CreateObject("decoration").transform(); }

  void Step() {
    if (decoration_) decoration_->SetPosition({0, std::sin(static_cast<float>(++steps_) * 0.1f), 5});
    engine_.physics2d().Step(kFixedDelta);
    for (std::size_t i = 0; i < balls_.size(); ++i) {
      engine::Transform& t = *transforms_[i];  // kept, as a game's ball component would
      if (t.LocalPosition().y >= kBottom) continue;
      const engine::Vector2 at = DropPoint(i, ++rounds_[i]);
      t.SetPosition({at.x, at.y, 0});
      bodies_[i]->SetVelocity({0, 0});
    }
  }
  engine::Engine& engine() { return engine_; }
  std::vector<engine::GameObject*>& balls() { return balls_; }
  std::uint64_t PinHits() const { return pinHits_; }

 private:
  engine::Engine engine_;
  std::vector<engine::GameObject*> balls_;
  std::vector<engine::Rigidbody2D*> bodies_;
  std::vector<engine::Transform*> transforms_;
  std::vector<std::uint32_t> rounds_;
  engine::Transform* decoration_ = nullptr;
  int steps_ = 0;
  std::uint64_t pinHits_ = 0;
};

template <class Board>
void WarmUp(Board& board) {
  for (int i = 0; i < kWarmUpSteps; ++i) board.Step();
}

void ReportAllocations(benchmark::State& state, std::uint64_t before, const char* name) {
  state.counters[name] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// One timed run: its iteration count and what it measured. The library calls each benchmark a
// few times with small iteration counts to find how many fit in the time asked for; only the
// runs with the most iterations for a ball count (the reported ones, and their repetitions) go
// into the medians and the fitted exponents, not those short noisy trials.
template <class Times>
struct TimedRun {
  benchmark::IterationCount iterations;
  Times times;
};
template <class Times>
std::vector<Times> LongestRuns(const std::vector<TimedRun<Times>>& runs) {
  benchmark::IterationCount most = 0;
  for (const TimedRun<Times>& run : runs) most = std::max(most, run.iterations);
  std::vector<Times> longest;
  for (const TimedRun<Times>& run : runs)
    if (run.iterations == most) longest.push_back(run.times);
  return longest;
}

// CPU seconds per step of each board stepped alone, by ball count, for the exponents each has
// without the other in the caches.
struct AloneRuns {
  std::vector<TimedRun<double>> raw, ours;
};
std::map<int, AloneRuns>& RunsAlone() {
  static std::map<int, AloneRuns> runs;
  return runs;
}

template <class Board>
void StepAlone(benchmark::State& state, std::vector<TimedRun<double>> AloneRuns::*side) {
  Board board(static_cast<int>(state.range(0)));
  WarmUp(board);
  const std::uint64_t before = allocations.load();
  const double start = bench_support::ThreadSeconds();
  for (auto _ : state) board.Step();
  (RunsAlone()[static_cast<int>(state.range(0))].*side)
      .push_back({state.iterations(),
                  (bench_support::ThreadSeconds() - start) / static_cast<double>(state.iterations())});
  ReportAllocations(state, before, "allocs_per_step");
}

void BM_RawChipmunk(benchmark::State& state) { StepAlone<RawBoard>(state, &AloneRuns::raw); }
BENCHMARK(BM_RawChipmunk)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_OurPhysics(benchmark::State& state) { StepAlone<EngineBoard>(state, &AloneRuns::ours); }
BENCHMARK(BM_OurPhysics)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Per-step times of every BM_OursVsRaw run (repetitions included) by ball count, for the fitted
// exponents.
using bench_support::OursOverRawTimes;
std::map<int, std::vector<TimedRun<OursOverRawTimes>>>& PeerRuns() {
  static std::map<int, std::vector<TimedRun<OursOverRawTimes>>> runs;
  return runs;
}

// Both boards in one run, stepped in turn so that the machine's moods hit both alike.
void BM_OursVsRaw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RawBoard raw(count);
  EngineBoard ours(count);
  WarmUp(raw);
  WarmUp(ours);
  double subSteps = 0;
  const OursOverRawTimes times = bench_support::MeasureOursOverRaw(
      state, raw, ours, [&] { subSteps += ours.engine().physics2d().LastSubStepCount(); });
  state.counters["ours_substeps"] = subSteps / static_cast<double>(state.iterations());
  PeerRuns()[count].push_back({state.iterations(), times});
}
BENCHMARK(BM_OursVsRaw)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// BM_OursVsRaw with pins that hear collision entries, as the game's do.
void BM_OursVsRawPinsListen(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RawBoard raw(count);
  EngineBoard ours(count, PinsListen::Yes);
  WarmUp(raw);
  WarmUp(ours);
  const std::uint64_t hitsBefore = ours.PinHits();
  bench_support::MeasureOursOverRaw(state, raw, ours);
  state.counters["pin_hits_per_step"] =
      static_cast<double>(ours.PinHits() - hitsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OursVsRawPinsListen)->Arg(2000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A small scene, as in the first minutes of a game: tens of balls among the same pins, and an
// object without physics that moves every step. Counters as in BM_OursVsRaw, and the cost per
// ball per step of each (ours_us_per_ball, raw_us_per_ball): what does not grow with the balls
// (the pins, the passes over the world) weighs on each ball here.
void BM_SmallScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RawBoard raw(count);
  EngineBoard ours(count);
  ours.AddMovingDecoration();
  WarmUp(raw);
  WarmUp(ours);
  const OursOverRawTimes times = bench_support::MeasureOursOverRaw(state, raw, ours);
  state.counters["ours_us_per_ball"] = times.ourSeconds * 1e6 / count;
  state.counters["raw_us_per_ball"] = times.rawSeconds * 1e6 / count;
}
BENCHMARK(BM_SmallScene)->Arg(20)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Balls out of the world and back, as the pool returns and hands them out: 100 per iteration
// (timed, with the allocations they make), then one physics step (not timed) that delivers and
// clears what the removals recorded, as the next fixed step of a game would.
void BM_PoolCycle(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kCyclesPerIteration = 100;
  EngineBoard board(1000);
  WarmUp(board);
  std::size_t next = 0;
  auto cycle = [&] {
    engine::GameObject& ball = *board.balls()[next++ % board.balls().size()];
    ball.SetActive(false);
    ball.SetActive(true);
  };
  for (std::size_t i = 0; i < 2 * board.balls().size(); ++i) cycle();  // every list has grown
  board.Step();
  std::uint64_t cycleAllocations = 0;
  double cycleSeconds = 0;
  for (auto _ : state) {
    const std::uint64_t before = allocations.load();
    const auto start = Clock::now();
    for (int i = 0; i < kCyclesPerIteration; ++i) cycle();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cycleAllocations += allocations.load() - before;
    state.SetIterationTime(seconds);
    cycleSeconds += seconds;
    board.Step();
  }
  const double cycles = static_cast<double>(state.iterations()) * kCyclesPerIteration;
  state.counters["allocs_per_cycle"] = static_cast<double>(cycleAllocations) / cycles;
  state.counters["us_per_cycle"] = cycleSeconds / cycles * 1e6;
}
BENCHMARK(BM_PoolCycle)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Least-squares slope of log(time) over log(balls): time grows as balls^slope.
double FittedExponent(const std::map<int, OursOverRawTimes>& results, double OursOverRawTimes::*seconds) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [balls, times] : results) {
    const double x = std::log(balls), y = std::log(times.*seconds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double n = static_cast<double>(results.size());
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// With --benchmark_repetitions, each ball count's median over its reported runs. The exponents are fitted
// to the CPU times (see OursOverRaw.h), and to the wall-clock times for comparison.
void PrintExponents() {
  std::map<int, OursOverRawTimes> results;
  for (const auto& [balls, allRuns] : PeerRuns()) {
    const std::vector<OursOverRawTimes> runs = LongestRuns(allRuns);
    const auto median = [&runs](double OursOverRawTimes::*seconds) {
      std::vector<double> values;
      for (const OursOverRawTimes& run : runs) values.push_back(run.*seconds);
      return Median(values);
    };
    const OursOverRawTimes m{median(&OursOverRawTimes::rawSeconds), median(&OursOverRawTimes::ourSeconds),
                             median(&OursOverRawTimes::rawWallSeconds), median(&OursOverRawTimes::ourWallSeconds)};
    results[balls] = m;
    std::printf("%5d balls, median of %zu timed runs: raw %8.1f us, ours %8.1f us per step (CPU), ours / raw %.3f; "
                "by the wall clock %.3f\n",
                balls, runs.size(), m.rawSeconds * 1e6, m.ourSeconds * 1e6, m.ourSeconds / m.rawSeconds,
                m.ourWallSeconds / m.rawWallSeconds);
  }
  std::map<int, OursOverRawTimes> alone;
  for (const auto& [balls, runs] : RunsAlone())
    if (!runs.raw.empty() && !runs.ours.empty())
      alone[balls] = {Median(LongestRuns(runs.raw)), Median(LongestRuns(runs.ours))};
  if (alone.size() >= 2)
    std::printf("cost exponent of each board stepped alone (BM_RawChipmunk, BM_OurPhysics; CPU) over %d..%d balls: "
                "ours k = %.3f, raw Chipmunk2D k = %.3f\n",
                alone.begin()->first, alone.rbegin()->first, FittedExponent(alone, &OursOverRawTimes::ourSeconds),
                FittedExponent(alone, &OursOverRawTimes::rawSeconds));
  if (results.size() < 2) return;
  std::printf("cost exponent over %d..%d balls (time ~ balls^k, least squares over %zu counts): "
              "ours k = %.3f, raw Chipmunk2D k = %.3f; by the wall clock ours k = %.3f, raw k = %.3f\n",
              results.begin()->first, results.rbegin()->first, results.size(),
              FittedExponent(results, &OursOverRawTimes::ourSeconds),
              FittedExponent(results, &OursOverRawTimes::rawSeconds),
              FittedExponent(results, &OursOverRawTimes::ourWallSeconds),
              FittedExponent(results, &OursOverRawTimes::rawWallSeconds));
}

// Unless the command line says otherwise, every benchmark runs three times, the runs of all
// ball counts shuffled together, and the figures printed at the end are medians: on a shared
// machine one run per count can catch a slow minute at one count only and tilt the exponents.
std::vector<char*> WithDefaultRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=3";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  const auto given = [&](std::string_view flag) {
    return std::any_of(args.begin() + 1, args.end(), [flag](const char* arg) { return std::string_view(arg).starts_with(flag); });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions);
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleaving);
  args.push_back(nullptr);
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = WithDefaultRepetitions(argc, argv);
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintExponents();
  return 0;
}

// Frame cost of the shipped main scene on its largest board, headless: physics and game logic
// (pins, catchers, gates, routes, the spawner's bursts, the money route, tweens, routines,
// particles), no drawing.
//
// The scene is the real one from assets/ (build index 1), loaded with the fifth board stored as
// the Board level and a supply of N balls. Ten taps a second each start a burst of
// ceiling(N / 10) balls, so the supply stays near empty and all N balls are out of it: falling through the pins
// as physics bodies, or travelling a return route (kinematic, collider off) back to the supply,
// from where the next bursts drop them again. That is the game's own recycling: nothing here
// moves a ball.
//
//  - BM_BoardFrame/N: N = 1,000 and 2,000 balls in flight. Counters: the median, 90th centile and
//    mean frame cost in ms; the mean number of balls falling (dynamic bodies in the physics) and
//    in flight; ms per physics step (the frames' total over the fixed steps they ran: a 1/60 s
//    frame runs 0 or 1 step of 0.02 s); heap allocations per frame (operator new, counted in
//    this program); and, stepped in the same run, the same static shapes (pins, walls, dividers,
//    floor, and the catchers', routes' and gates' sensors) with the same number of falling balls
//    in a cpSpace by hand, balls put back at the drop height when they reach the routes:
//    raw_ms_per_step, ratio = ours per step / raw per step, and physics_ratio: the physics part of
//    our frames alone (physics_ms_per_step, see PhysicsProbe) over raw per step.
//
// Targets: at most 8 ms per frame at 1,000 balls; no heap allocation per frame in steady play.
// Set PEGFALL_TRACE_ALLOCATIONS=N to print the stacks of the first N allocations in the timed
// frames (to find what allocates).
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/GameRegistration.h"
#include "game/board/BallDropPosition.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/TouchController.h"
#include "platform/log/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/Screen.h"

#include "CountingAllocator.h"
#include "ShippedBoard.h"

using bench_support::Centile;
using bench_support::Clock;
using bench_support::HeapAllocations;
using bench_support::kBallLayer;
using bench_support::ShippedBoard;

namespace {

constexpr double kWarmUpSeconds = 90;  // pools, tween slots and their path storage at their peak
constexpr int kTimedFrames = 600;        // 10 s of play
constexpr int kRawSteps = 500;
constexpr float kBallRadius = 0.12f;
constexpr float kFixedDelta = 0.02f;

// ---- the same shapes on Chipmunk alone ----

// The board's static shapes copied into a cpSpace, with `balls` falling balls dropped across the
// drop point's sweep and put back there when they reach the routes' height. Materials as our
// layer mixes them: bounce by the larger of the two, friction by the geometric mean (Chipmunk
// multiplies both, so each shape gets sqrt(friction) and balls bounce 1 against the shape's own).
class RawBoard {
  // Chipmunk's spatial hash with cells a little larger than a ball (radius ~0.1).
  static constexpr cpFloat kHashCellSize = 0.25;
  static constexpr int kHashCellCount = 10000;

 public:
  RawBoard(engine::GameObject& board, int balls) : space_(cpSpaceNew()) {
    cpSpaceUseSpatialHash(space_, kHashCellSize, kHashCellCount);
    cpSpaceSetGravity(space_, cpv(0, -9.81));
    cpSpaceSetCollisionSlop(space_, engine::Physics2DWorld::kDefaultCollisionSlop);
    cpBody* ground = cpSpaceGetStaticBody(space_);
    for (engine::Collider2D* collider : board.GetComponentsInChildren<engine::Collider2D>()) {
      const engine::Vector3 at = collider->transform().Position();
      cpShape* shape = nullptr;
      if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(collider)) {
        shape = cpCircleShapeNew(ground, circle->Radius(), cpv(at.x, at.y));
        dropLeft_ = std::min<double>(dropLeft_, at.x);
        dropRight_ = std::max<double>(dropRight_, at.x);
      } else if (auto* box = dynamic_cast<engine::BoxCollider2D*>(collider)) {
        const engine::Vector2 half = box->Size() * 0.5f;
        shape = cpBoxShapeNew2(ground, cpBBNew(at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y), 0);
        if (box->IsTrigger()) lowestSensor_ = std::min<double>(lowestSensor_, at.y + half.y);
      } else {
        continue;
      }
      cpShapeSetSensor(shape, collider->IsTrigger());
      cpShapeSetElasticity(shape, std::max(collider->Material().bounciness, 0.3f));
      cpShapeSetFriction(shape, std::sqrt(collider->Material().friction));
      shapes_.push_back(cpSpaceAddShape(space_, shape));
    }
    const BallDropPosition* drop = board.GetComponentInChildren<BallDropPosition>();
    dropY_ = drop->transform().Position().y;
    const cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, 1u << kBallLayer, ~(1u << kBallLayer));
    for (int i = 0; i < balls; ++i) {
      cpBody* body = cpSpaceAddBody(space_, cpBodyNew(1, cpMomentForCircle(1, 0, kBallRadius, cpvzero)));
      cpShape* shape = cpSpaceAddShape(space_, cpCircleShapeNew(body, kBallRadius, cpvzero));
      cpShapeSetElasticity(shape, 1);
      cpShapeSetFriction(shape, std::sqrt(0.1));
      cpShapeSetFilter(shape, filter);
      // Spread over the height of the board at first, as balls in flight are.
      cpBodySetPosition(body, cpv(DropX(), dropY_ - (dropY_ - lowestSensor_) * (i % 97) / 97.0));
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
    const int subSteps = SubSteps();
    for (int i = 0; i < subSteps; ++i) cpSpaceStep(space_, static_cast<cpFloat>(kFixedDelta) / subSteps);
    for (cpBody* ball : balls_) {
      if (cpBodyGetPosition(ball).y >= lowestSensor_) continue;
      cpBodySetPosition(ball, cpv(DropX(), dropY_));
      cpBodySetVelocity(ball, cpvzero);
    }
  }

 private:
  // Enough sub-steps that the fastest ball moves less than its radius (a cautious rule of thumb).
  int SubSteps() const {
    double worst = 0;
    for (cpBody* ball : balls_) worst = std::max(worst, cpvlength(cpBodyGetVelocity(ball)) + 9.81 * kFixedDelta);
    const int steps = static_cast<int>(std::floor(worst / kBallRadius * kFixedDelta)) + 1;
    return std::min(steps, engine::Physics2DWorld::kDefaultMaxSubSteps);
  }
  double DropX() {
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(seed_ >> 40) / static_cast<double>(1ull << 24);
    return dropLeft_ + u * (dropRight_ - dropLeft_);
  }

  cpSpace* space_;
  std::vector<cpBody*> balls_;
  std::vector<cpShape*> shapes_;
  double dropY_ = 0;
  double dropLeft_ = 1e9;  // balls drop anywhere above the pins' span
  double dropRight_ = -1e9;
  double lowestSensor_ = 1e9;
  std::uint64_t seed_ = 1;
};

void BM_BoardFrame(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  ShippedBoard game(balls);
  game.Play(kWarmUpSeconds);

  std::vector<double> frameMs;
  frameMs.reserve(kTimedFrames);
  double fallingSum = 0, inFlightSum = 0, totalSeconds = 0;
  int samples = 0;
  std::uint64_t frameAllocations = 0;
  const double clockBefore = engine::Time::Clock();
  if (const char* trace = std::getenv("PEGFALL_TRACE_ALLOCATIONS")) bench_support::TraceNextAllocations(std::atoi(trace));
  game.probe().timing = true;
  for (auto _ : state) {
    const std::uint64_t before = HeapAllocations();
    const auto start = Clock::now();
    game.Frame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    frameAllocations += HeapAllocations() - before;
    state.SetIterationTime(seconds);
    frameMs.push_back(seconds * 1e3);
    totalSeconds += seconds;
    state.PauseTiming();
    if (frameMs.size() % 60 == 0) {
      fallingSum += game.Falling();
      inFlightSum += game.InFlight();
      ++samples;
    }
    state.ResumeTiming();
  }
  bench_support::TraceNextAllocations(0);
  game.probe().timing = false;
  const double physicsMsPerStep = game.probe().seconds * 1e3 / std::max(game.probe().frames, 1);
  const double fixedSteps = std::round((engine::Time::Clock() - clockBefore) / kFixedDelta);
  const int falling = static_cast<int>(std::lround(fallingSum / std::max(samples, 1)));

  // The same shapes and the same number of falling balls on Chipmunk alone, in this run.
  RawBoard raw(game.Board(), falling);
  for (int i = 0; i < 150; ++i) raw.Step();  // 3 s: the balls spread over the board
  const auto rawStart = Clock::now();
  for (int i = 0; i < kRawSteps; ++i) raw.Step();
  const double rawMsPerStep = std::chrono::duration<double>(Clock::now() - rawStart).count() * 1e3 / kRawSteps;
  const double oursMsPerStep = totalSeconds * 1e3 / std::max(fixedSteps, 1.0);

  state.counters["median_ms"] = Centile(frameMs, 0.5);
  state.counters["p90_ms"] = Centile(frameMs, 0.9);
  state.counters["mean_ms"] = totalSeconds * 1e3 / static_cast<double>(frameMs.size());
  state.counters["in_flight"] = inFlightSum / std::max(samples, 1);
  state.counters["falling"] = falling;
  state.counters["ours_ms_per_step"] = oursMsPerStep;
  state.counters["physics_ms_per_step"] = physicsMsPerStep;
  state.counters["raw_ms_per_step"] = rawMsPerStep;
  state.counters["ratio"] = oursMsPerStep / rawMsPerStep;
  state.counters["physics_ratio"] = physicsMsPerStep / rawMsPerStep;
  state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frameMs.size());
}
BENCHMARK(BM_BoardFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

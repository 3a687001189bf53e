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

using bench_support::HeapAllocations;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMainSceneIndex = 1;
constexpr int kLargestBoard = 5;
constexpr int kBallLayer = 8;            // as assets/settings/Physics2D.json sets it up
constexpr double kWarmUpSeconds = 90;  // pools, tween slots and their path storage at their peak
constexpr int kTimedFrames = 600;        // 10 s of play
constexpr int kRawSteps = 500;
// Ten taps a second, a fast player: each starts a burst of ceiling(N / 10) balls at ten a
// second, so the bursts under way can drop far more than come back and the supply stays empty.
constexpr int kFramesPerTap = 6;
constexpr float kBallRadius = 0.12f;
constexpr float kFixedDelta = 0.02f;

double Centile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// ---- the shipped scene ----

// Times the physics part of a frame from inside it. Added after everything else, its fixed-step
// hook is the last one before the physics step, and its per-frame hook the last of the frame's
// per-frame hooks: so the time between them is the physics step with its trigger and collision
// notifications (the catchers paying, the routes taking balls, the pins punching) plus the
// per-frame hooks (the drop point's sweep, the particles), which are small next to it.
class PhysicsProbe : public engine::Component {
 public:
  void OnFixedStep() override {
    start_ = Clock::now();
    stepped_ = true;
  }
  void OnFrame() override {
    if (!stepped_ || !timing) return;
    stepped_ = false;
    seconds += std::chrono::duration<double>(Clock::now() - start_).count();
    ++frames;
  }
  bool timing = false;
  double seconds = 0;
  int frames = 0;  // frames that ran a physics step

 private:
  Clock::time_point start_;
  bool stepped_ = false;
};

// The main scene with the largest board in place and `balls` in the supply, dropped by a tap
// every frame. Owns what a run needs, in the order it must outlive each other.
class ShippedBoard {
 public:
  explicit ShippedBoard(int balls) : store_(engine::PreferenceStore::OpenInMemory()) {
    engine::Log::SetSink([](engine::LogSeverity severity, std::string_view text) {
      if (severity != engine::LogSeverity::Info) engine::Log::WriteToStandardError(severity, text);
    });
    engine::Random::Seed(1);
    engine::Screen::Reset();
    engine::Prefs::Use(store_.get());
    engine::Prefs::SetInt("Board", kLargestBoard);
    engine::Prefs::SetInt("total_ball_key", balls);
    engine::RegisterPlatformComponents(registry_);
    RegisterGameComponents(registry_);
    library_ = std::make_unique<engine::AssetLibrary>(registry_);
    engine_ = std::make_unique<engine::Engine>();
    engine_->physics2d().SetLayersCollide(kBallLayer, kBallLayer, false);
    if (!library_->InstallBuildList(*engine_) || !engine_->LoadSceneNow(kMainSceneIndex)) std::abort();
    probe_ = engine_->scene().CreateObject("Physics Probe").AddComponent<PhysicsProbe>();
    supply_ = engine_->scene().FindComponent<BoardBallController>();
    boards_ = engine_->scene().FindComponent<BoardLevelController>();
    if (!supply_ || !boards_) std::abort();
  }
  ~ShippedBoard() {
    engine_.reset();
    engine::Prefs::Use(nullptr);
  }
  ShippedBoard(const ShippedBoard&) = delete;
  ShippedBoard& operator=(const ShippedBoard&) = delete;

  // One frame of play; every kFramesPerTap-th frame has a tap in it.
  void Frame() {
    if (++frame_ % kFramesPerTap == 0)
      engine_->touch().Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f});
    engine_->Frame(engine_->HeadlessFrameDelta());
  }
  void Play(double seconds) {
    const double until = engine::Time::Clock() + seconds;
    while (engine::Time::Clock() < until) Frame();
  }

  int InFlight() const { return supply_->totalBallCount() - supply_->CurrentBallCount(); }
  // Balls in the physics as moving bodies (the rest of the bodies are travelling routes).
  int Falling() {
    int n = 0;
    for (engine::Rigidbody2D* body : engine_->scene().FindComponents<engine::Rigidbody2D>())
      n += body->InSimulation() && body->BodyType() == engine::BodyType2D::Dynamic;
    return n;
  }
  engine::GameObject& Board() { return *boards_->CurrentlyActiveBoard(); }
  engine::Engine& engine() { return *engine_; }
  PhysicsProbe& probe() { return *probe_; }

 private:
  engine::ComponentRegistry registry_;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::AssetLibrary> library_;
  std::unique_ptr<engine::Engine> engine_;
  BoardBallController* supply_ = nullptr;
  BoardLevelController* boards_ = nullptr;
  PhysicsProbe* probe_ = nullptr;
  int frame_ = 0;
};

// ---- the same shapes on Chipmunk alone ----

// The board's static shapes copied into a cpSpace, with `balls` falling balls dropped across the
// drop point's sweep and put back there when they reach the routes' height. Materials as our
// layer mixes them: bounce by the larger of the two, friction by the geometric mean (Chipmunk
// multiplies both, so each shape gets sqrt(friction) and balls bounce 1 against the shape's own).
class RawBoard {
 public:
  RawBoard(engine::GameObject& board, int balls) : space_(cpSpaceNew()) {
    cpSpaceUseSpatialHash(space_, engine::Physics2DWorld::kDefaultCellSize, engine::Physics2DWorld::kDefaultCellCount);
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
  // The rule of Physics2DWorld: enough sub-steps that the fastest ball moves less than its radius.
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

/*
 * Tests three helpers that spread work or change over time: a runner that issues numbered commands
 * at a fixed period, a controller that scales game time together with the fixed step, and a flow
 * that sends emitted particles to a point on the screen. Each test sets its parameters, steps a
 * world by a known number of frames and reads the outcome from callbacks, counters, the log or the
 * static clock. Frame counts are chosen from the periods and lifetimes, so changing a duration
 * means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/helpers/MoneyFlowController.h"
#include "framework/helpers/MultiCommandPerFrame.h"
#include "framework/helpers/TimeScaleController.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "support/World.h"

using namespace Core::HelperComponents;
using engine::Vector3;
using testing_support::World;

namespace {

struct PacedCase {
  const char* name;
  int count;
  float totalDuration, maximumPeriod;
  float frameDelta;
  int frames;
  // The smaller of totalDuration / count and maximumPeriod: 1 / 10 = 0.1 under a maximum of 0.5,
  // but 0.05 when that is the maximum. With a count of 0 it is the maximum.
  float period;     // expected, when the runner is accepted
  // The first command is due after one full period, not at once: 95 frames of 0.01 s with a period
  // of 0.1 s give 9.
  int ran;          // commands run after `frames` frames
  bool completed;   // OnCommandsCompleted raised and the runner gone
};

TEST(MultiCommandPerFrame, PacesCommandsOverCountsPeriodsAndLongFrames) {
  // Frame counts sit clear of period boundaries: a sum of float frame times lands either side.
  const PacedCase cases[] = {
      {"period from the total", 10, 1, 0.5f, 0.01f, 95, 0.1f, 9, false},
      {"period from the total, done", 10, 1, 0.5f, 0.01f, 103, 0.1f, 10, true},
      {"period from the maximum", 10, 1, 0.05f, 0.01f, 47, 0.05f, 9, false},
      {"period from the maximum, done", 10, 1, 0.05f, 0.01f, 53, 0.05f, 10, true},
      {"one long frame runs three", 10, 1, 0.1f, 0.35f, 1, 0.1f, 3, false},
      {"a frame of exactly five periods runs five", 10, 1, 0.1f, 0.5f, 1, 0.1f, 5, false},
      {"a frame of the whole run runs it all", 10, 1, 0.5f, 1, 1, 0.1f, 10, true},
      {"long frames keep the remainder", 10, 1, 0.1f, 0.35f, 3, 0.1f, 10, true},  // 3 x 3 without it
      {"a huge frame runs only what is owed", 5, 0.005f, 1, 10, 1, 0.001f, 5, true},
      {"no commands complete after one period", 0, 1, 0.2f, 0.1f, 1, 0.2f, 0, false},
      {"no commands, one period passed", 0, 1, 0.2f, 0.1f, 3, 0.2f, 0, true},
  };
  for (const PacedCase& c : cases) {
    World world;
    // Set before any step, so that every frame of the row has this length.
    world.engine().SetHeadlessFrameDelta(c.frameDelta);
    std::vector<int> indices;
    int completions = 0;
    auto* runner = MultiCommandPerFrame::Create([&](int i) { indices.push_back(i); }, c.count, c.totalDuration,
                                                c.maximumPeriod);
    ASSERT_NE(runner, nullptr);
    EXPECT_FLOAT_EQ(runner->CommandPeriod(), c.period) << c.name;
    EXPECT_EQ(runner->gameObject().Name(), "multi_command");
    // Subscribing after Create is early enough, because commands and completion come only while
    // the world steps.
    runner->OnCommandsCompleted.Add([&] { ++completions; });
    // Tracks the runner's object without keeping it alive. After the steps the raw runner pointer
    // may dangle, so only this reference is consulted.
    const engine::Ref<engine::GameObject> object(&runner->gameObject());
    world.Step(c.frames);
    ASSERT_EQ(static_cast<int>(indices.size()), c.ran) << c.name;
    // Indices must run from 0 upwards without a gap or repeat, also when one long frame issues
    // several.
    for (int i = 0; i < c.ran; ++i) EXPECT_EQ(indices[i], i) << c.name;
    EXPECT_EQ(completions, c.completed ? 1 : 0) << c.name;
    EXPECT_EQ(static_cast<bool>(object), !c.completed) << c.name;
    if (c.completed) {
      const auto& lines = world.log().Lines();
      ASSERT_FALSE(lines.empty());
      // rfind with position 0 tests for a prefix, leaving the measured time after it unchecked.
      EXPECT_EQ(lines.back().text.rfind("Total time of commands ", 0), 0u) << lines.back().text;
    }
  }
}

// A refused runner is still returned, so callers can subscribe without a null check. It logs one
// error, runs nothing, never reports completion and its object is gone within five frames.
TEST(MultiCommandPerFrame, RefusesAZeroPeriodOrANegativeCount) {
  struct Refused {
    const char* name;
    int count;
    float total, maximum;
    // The row that clears this has otherwise valid numbers, so the empty function alone must cause
    // the refusal.
    bool withCommand = true;
  };
  const Refused cases[] = {
      {"zero total", 10, 0, 1},
      {"zero maximum", 10, 1, 0},
      {"negative period", 10, -1, 1},
      {"negative count", -3, 1, 1},
      {"no command", 3, 1, 0.1f, false},
  };
  for (const Refused& c : cases) {
    World world;
    int runs = 0, completions = 0;
    MultiCommandPerFrame::MultiCommand command;
    if (c.withCommand) command = [&](int) { ++runs; };
    auto* runner = MultiCommandPerFrame::Create(command, c.count, c.total, c.maximum);
    ASSERT_NE(runner, nullptr) << c.name;
    runner->OnCommandsCompleted.Add([&] { ++completions; });
    const engine::Ref<engine::GameObject> object(&runner->gameObject());
    EXPECT_EQ(world.log().Errors().size(), 1u) << c.name;
    world.Step(5);
    EXPECT_EQ(runs, 0) << c.name;
    EXPECT_EQ(completions, 0) << c.name;
    EXPECT_FALSE(object) << c.name;
  }
}

TEST(TimeScaleController, KeepsTheFixedStepInProportion) {
  World world;
  engine::Time::SetFixedDelta(0.02f);
  auto* controller = world.Create("time").AddComponent<TimeScaleController>();
  controller->SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.5f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), 0.01f);
  controller->SetTimeScale(2);
  // The step is 0.02 per unit of scale, so 2 gives 0.04; doubling the current 0.01 would give
  // 0.02.
  EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), 0.04f);
  controller->SetTimeScale(0);  // frozen: the step stays as it was
  EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
  EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), 0.04f);
  EXPECT_TRUE(world.log().Errors().empty());
  controller->SetTimeScale(1);
  // Returning from a freeze restores 0.02, so the ratio is not lost while the scale is 0.
  EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), 0.02f);
}

TEST(TimeScaleController, GlideReachesItsEndEvenTowardsZero) {
  World world;
  engine::Time::SetFixedDelta(0.02f);
  auto* controller = world.Create("time").AddComponent<TimeScaleController>();
  controller->LerpTimeScale(0, 0.5f);
  // 10 frames are 0.17 s of a 0.5 s glide. The 30 that follow bring it to 0.67 s, past the end.
  // Progress measured in scaled time would slow down with the scale and never arrive at 0.
  world.Step(10);
  const float midway = engine::Time::Scale();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  EXPECT_NEAR(engine::Time::FixedDelta(), 0.02f * midway, 1e-6f);
  world.Step(30);
  EXPECT_EQ(engine::Time::Scale(), 0);
  EXPECT_GT(engine::Time::FixedDelta(), 0);
  // The scale is static state, not part of this world, so it is put back before the test ends.
  engine::Time::SetScale(1);
}

// A camera at the origin looking down +z, a money emitter and the controller on one object.
struct MoneyFlowTest : ::testing::Test {
  // With start speed 0 and world space, a coin rests where it was emitted for its first second and
  // has the other second of its lifetime for the flight. The closing step lets the components
  // start before a test calls Burst.
  MoneyFlowTest() {
    camera = world.Create("camera").AddComponent<engine::Camera>();
    auto& money = world.Create("money");
    emitter = money.AddComponent<engine::ParticleSystem>();
    emitter->SetPlayOnAwake(false);
    emitter->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
    emitter->SetStartSpeed(0);
    emitter->SetStartLifetime(2);
    emitter->SetMaxParticles(50);
    flow = money.AddComponent<MoneyFlowController>();
    flow->flowStartLifeTime = 1;
    flow->deltaBetweenEmits = 0;
    flow->moneyDestroyed.Add([this] { ++arrivals; });
    world.Step();
  }
  Vector3 Aim() const { return camera->ViewportToWorldPoint({0.2f, 0.2f, 10}); }

  // Declared first because the constructor creates its objects here, and those objects own the
  // components the pointers below refer to.
  World world;
  engine::Camera* camera = nullptr;
  engine::ParticleSystem* emitter = nullptr;
  MoneyFlowController* flow = nullptr;
  int arrivals = 0;
};

TEST_F(MoneyFlowTest, CoinsFlyToTheAimAndAreReportedOnceEach) {
  flow->Burst({3, -2, 10}, 10);
  world.Step();
  EXPECT_EQ(emitter->ParticleCount(), 10u);  // all in the same frame
  world.Step(60);                             // just past the free phase
  const Vector3 aim = Aim();
  const Vector3 early = emitter->Particles()[0].position;
  EXPECT_LT(Vector3::Distance(early, aim), Vector3::Distance({3, -2, 10}, aim));
  // 117 frames after the burst is 1.95 s of the 2 s lifetime: close to the aim, but too early for
  // a report. The next 10 frames pass the 2 s mark.
  world.Step(56);  // about 0.93 of the flight
  EXPECT_EQ(arrivals, 0);
  const Vector3 late = emitter->Particles()[0].position;
  EXPECT_LT(Vector3::Distance(late, aim), 0.15f * Vector3::Distance({3, -2, 10}, aim));
  world.Step(10);
  EXPECT_EQ(arrivals, 10);
  // Extra frames after the arrivals would reveal a coin that is counted twice.
  world.Step(5);
  EXPECT_EQ(emitter->ParticleCount(), 0u);
  EXPECT_EQ(arrivals, 10);
}

TEST_F(MoneyFlowTest, ShortLivedCoinsNeverFlyAndAreNotReported) {
  emitter->SetStartLifetime(1);  // not longer than flowStartLifeTime
  flow->Burst({3, -2, 10}, 4);
  // 90 frames are 1.5 s, so the 1 s coins have expired and the empty emitter is not just a matter
  // of timing.
  world.Step(90);
  EXPECT_EQ(emitter->ParticleCount(), 0u);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(MoneyFlowTest, PacedBurstEmitsOneAtATimeFromTheStart) {
  flow->deltaBetweenEmits = 0.1f;
  flow->Burst({1, 1, 10}, 3);
  // The first coin comes from Burst itself, before any step. The others follow at 0.1 s, or six
  // frames, so each wait of seven frames admits exactly one.
  EXPECT_EQ(emitter->ParticleCount(), 1u);
  flow->transform().SetPosition({50, 50, 50});  // moved away meanwhile: the next emit returns
  world.Step(7);
  ASSERT_EQ(emitter->ParticleCount(), 2u);
  EXPECT_EQ(emitter->Particles()[1].position, Vector3(1, 1, 10));
  world.Step(7);
  EXPECT_EQ(emitter->ParticleCount(), 3u);
  // Long enough for five more intervals, yet within the 2 s lifetime, so a steady 3 means no extra
  // coin and none expired.
  world.Step(30);
  EXPECT_EQ(emitter->ParticleCount(), 3u);
}

}  // namespace

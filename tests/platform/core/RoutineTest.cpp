#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "support/World.h"

using testing_support::World;

namespace {

// Records the frame at which each step of its routines is reached.
struct Waiter : engine::Component {
  std::vector<std::string> marks;

  void Mark(const std::string& what) {
    marks.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
  }
  engine::Routine Seconds(float s) {
    Mark("begin");
    co_await engine::WaitSeconds{s};
    Mark("resume");
  }
  engine::Routine Forever() {
    while (true) {
      co_await engine::NextFrame{};
      Mark("tick");
    }
  }
  engine::Routine StopsOwnObject() {
    co_await engine::NextFrame{};
    Mark("before");
    gameObject().SetActive(false);
    Mark("after");  // still runs: the routine ends at its next wait
    co_await engine::NextFrame{};
    Mark("never");
  }
};

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
  World world;
  auto* w = world.Create().AddComponent<Waiter>();
  w->StartRoutine(w->Seconds(1));
  EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@0"}));
}

// A seconds wait resumes on the first frame at which at least that much scaled time has
// passed since it began. Frames are 1/60 s.
TEST(Routine, SecondsWaitResumesOnTheFirstFrameAtOrPastItsTime) {
  struct Case {
    float seconds;
    float timeScale;
    int expectedFrame;  // begun at frame 0, between frames
  };
  const Case cases[] = {
      {0.f, 1, 1},          // never on the frame it began
      {1.f / 60.f, 1, 1},   // exactly one frame
      {0.05f, 1, 3},        // 3/60 in float sums is not exact; still frame 3
      {0.051f, 1, 4},
      {1.f, 1, 60},
      {1.f, 2, 30},         // scaled time
      {1.f, 0.5f, 120},
  };
  for (const Case& c : cases) {
    World world;
    engine::Time::SetScale(c.timeScale);
    auto* w = world.Create().AddComponent<Waiter>();
    w->StartRoutine(w->Seconds(c.seconds));
    for (int frame = 1; frame <= 200 && w->marks.size() < 2; ++frame) world.Step();
    ASSERT_EQ(w->marks.size(), 2u) << c.seconds;
    EXPECT_EQ(w->marks[1], "resume@" + std::to_string(c.expectedFrame))
        << c.seconds << " s at time scale " << c.timeScale;
  }
}

TEST(Routine, TimeScaleZeroFreezesSecondsWaits) {
  World world;
  auto* w = world.Create().AddComponent<Waiter>();
  w->StartRoutine(w->Seconds(0.1f));
  engine::Time::SetScale(0);
  world.Step(600);
  EXPECT_EQ(w->marks.size(), 1u);
  engine::Time::SetScale(1);
  world.Step(6);
  EXPECT_EQ(w->marks.back(), "resume@606");
}

TEST(Routine, DiesWithItsComponentAndOnDeactivation) {
  World world;
  auto& object = world.Create();
  auto* w = world.Create().AddComponent<Waiter>();
  auto* other = object.AddComponent<Waiter>();
  w->StartRoutine(w->Forever());
  other->StartRoutine(other->Forever());
  world.Step(2);
  EXPECT_EQ(w->marks.size(), 2u);
  EXPECT_EQ(world.engine().routines().LiveCount(), 2u);

  object.SetActive(false);
  EXPECT_EQ(world.engine().routines().LiveCount(), 1u) << "deactivation ends its routines";
  object.SetActive(true);
  world.Step();
  EXPECT_EQ(other->marks.size(), 2u) << "and reactivation does not bring them back";

  engine::DestroyImmediate(w);
  EXPECT_EQ(world.engine().routines().LiveCount(), 0u);
  world.Step(3);
}

// A disable hook that activates its own object again: the routines of before the deactivation
// end, the one its enable hook starts on the way back runs on.
TEST(Routine, ADisableHookThatActivatesItsObjectAgainKeepsWhatItsEnableHookStarts) {
  struct Returner : Waiter {
    bool returned = false;
    void OnEnable() override { StartRoutine(Forever()); }
    void OnDisable() override {
      if (!std::exchange(returned, true)) gameObject().SetActive(true);
    }
  };
  World world;
  auto* w = world.Create().AddComponent<Returner>();
  world.Step(2);
  ASSERT_EQ(world.engine().routines().LiveCount(), 1u);
  w->gameObject().SetActive(false);
  EXPECT_TRUE(w->IsActiveAndEnabled());
  EXPECT_EQ(world.engine().routines().LiveCount(), 1u) << "the old one ended, the new one runs";
  w->marks.clear();
  world.Step(2);
  EXPECT_EQ(w->marks.size(), 2u);
}

TEST(Routine, DisablingTheComponentKeepsItsRoutines) {
  World world;
  auto* w = world.Create().AddComponent<Waiter>();
  w->StartRoutine(w->Forever());
  w->SetEnabled(false);
  world.Step(3);
  EXPECT_EQ(w->marks.size(), 3u);
}

TEST(Routine, DeactivatingItsOwnObjectFromInsideEndsItAtTheNextWait) {
  World world;
  auto* w = world.Create().AddComponent<Waiter>();
  w->StartRoutine(w->StopsOwnObject());
  world.Step(3);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"before@1", "after@1"}));
  EXPECT_EQ(world.engine().routines().LiveCount(), 0u);
}

TEST(Routine, StopByHandleAndStaleHandles) {
  World world;
  auto* w = world.Create().AddComponent<Waiter>();
  const engine::RoutineHandle handle = w->StartRoutine(w->Forever());
  EXPECT_TRUE(world.engine().routines().IsRunning(handle));
  w->StopRoutine(handle);
  EXPECT_FALSE(world.engine().routines().IsRunning(handle));
  const engine::RoutineHandle next = w->StartRoutine(w->Forever());  // may reuse the record
  w->StopRoutine(handle);
  EXPECT_TRUE(world.engine().routines().IsRunning(next)) << "a stale handle stops nothing";
}

TEST(Routine, InactiveComponentCannotStartOne) {
  World world;
  auto& object = world.Create();
  auto* w = object.AddComponent<Waiter>();
  object.SetActive(false);
  w->StartRoutine(w->Seconds(1));
  EXPECT_TRUE(w->marks.empty());
  EXPECT_EQ(world.engine().routines().LiveCount(), 0u);
}

}  // namespace

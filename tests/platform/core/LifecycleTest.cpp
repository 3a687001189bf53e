#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "support/Recorder.h"
#include "support/World.h"

using testing_support::Journal;
using testing_support::Recorder;
using testing_support::World;

namespace {

Journal Drain(Journal& journal) { return std::exchange(journal, {}); }

// The whole life of two components, frame by frame, against one table of expected calls.
TEST(Lifecycle, HooksRunInFrameOrderAndCreationOrder) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  auto& a = *world.Create("a").AddComponent<Recorder>(journal, "a");
  a.routineAtEndOfFrame = true;
  a.routineNextFrame = true;
  auto& b = *world.Create("b").AddComponent<Recorder>(journal, "b");

  struct Step {
    const char* what;
    std::function<void()> act;
    Journal expected;
  };
  const std::vector<Step> steps = {
      {"creation runs create and enable at once", [] {},
       {"a.create@0", "a.enable@0", "b.create@0", "b.enable@0"}},
      // 1/60 s has not filled a 0.02 s fixed step yet; the end-of-frame wait begun in the start
      // hook resumes at the end of the same frame.
      {"first frame", [&] { world.Step(); },
       {"a.start@1", "b.start@1", "a.frame@1", "b.frame@1", "a.after@1", "b.after@1",
        "a.endofframe@1"}},
      {"second frame has one fixed step; the next-frame wait resumes after the frame hooks",
       [&] { world.Step(); },
       {"a.fixed@2", "b.fixed@2", "a.frame@2", "b.frame@2", "a.nextframe@2", "a.after@2",
        "b.after@2"}},
      {"deactivating disables at once", [&] { a.gameObject().SetActive(false); }, {"a.disable@2"}},
      {"a deferred destroy waits for the flush point and skips the frame's hooks",
       [&] { engine::Destroy(&b); world.Step(); },
       {"b.disable@3", "b.destroy@3"}},
      {"an inactive component is destroyed without a second disable",
       [&] { engine::DestroyImmediate(&a.gameObject()); }, {"a.destroy@3"}},
      {"nothing is left to call", [&] { world.Step(3); }, {}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Drain(journal), step.expected) << step.what;
  }
}

TEST(Lifecycle, ComponentOnInactiveObjectIsCreatedOnFirstActivation) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  auto& object = world.Create("sleeper");
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "s");
  world.Step();
  EXPECT_TRUE(journal.empty());
  object.SetActive(true);
  EXPECT_EQ(Drain(journal), (Journal{"s.create@1", "s.enable@1"}));
  world.Step();
  EXPECT_EQ(Drain(journal), (Journal{"s.start@2", "s.fixed@2", "s.frame@2", "s.after@2"}));
}

TEST(Lifecycle, DisabledComponentStartsOnlyOnceEnabledAndStartsOnce) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  auto& r = *world.Create().AddComponent<Recorder>(journal, "r");
  r.SetEnabled(false);
  world.Step();
  EXPECT_EQ(Drain(journal), (Journal{"r.create@0", "r.enable@0", "r.disable@0"}));
  r.SetEnabled(true);
  r.SetEnabled(false);
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(Drain(journal), (Journal{"r.enable@1", "r.disable@1", "r.enable@1", "r.start@2",
                                     "r.fixed@2", "r.frame@2", "r.after@2"}));
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  struct Adder : engine::Component {
    Journal* journal;
    explicit Adder(Journal& j) : journal(&j) {}
    void OnFrame() override {
      if (engine::Time::FrameCount() == 1) gameObject().AddComponent<Recorder>(*journal, "late");
    }
  };
  world.Create().AddComponent<Adder>(journal);
  world.Step();
  EXPECT_EQ(Drain(journal), (Journal{"late.create@1", "late.enable@1"}))
      << "no per-frame or after-frame hook before the component's start";
  world.Step();
  EXPECT_EQ(Drain(journal), (Journal{"late.start@2", "late.fixed@2", "late.frame@2", "late.after@2"}));
}

TEST(Lifecycle, TimeScaleZeroRunsNoFixedSteps) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  world.Create().AddComponent<Recorder>(journal, "r");
  engine::Time::SetScale(0);
  world.Step(10);
  for (const auto& line : journal) EXPECT_EQ(line.find("fixed"), std::string::npos) << line;
  EXPECT_EQ(engine::Time::Clock(), 0.0);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDelta(), 1.f / 60.f);
}

TEST(Lifecycle, FixedStepsFollowTheScaledClock) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  world.Create().AddComponent<Recorder>(journal, "r");
  world.Step(60);  // one second: 50 steps of 0.02 s
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& l) { return l.find(".fixed@") != std::string::npos; }),
            50);
}

TEST(Lifecycle, QuitReachesActiveComponents) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  world.Create().AddComponent<Recorder>(journal, "on");
  auto& off = world.Create();
  off.AddComponent<Recorder>(journal, "off");
  off.SetActive(false);
  journal.clear();
  world.engine().Quit();
  EXPECT_EQ(journal, (Journal{"on.quit@0"}));
}

}  // namespace

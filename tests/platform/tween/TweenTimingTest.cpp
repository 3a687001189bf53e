/*
 * Starts position tweens on a world, steps it a counted number of frames and compares the
 * transform's x with the value worked out for that frame. The arithmetic rests on a frame lasting
 * 1/60 s at time scale 1, so a 0.5 s tween takes 30 frames. Midway values get a small tolerance,
 * while end values are compared exactly, because a finished tween has to land on its target. Steps
 * within a test add up, so changing one Step count shifts each later expectation in that test.
 */
#include <gtest/gtest.h>

#include <map>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Easing;
using engine::Time;
using engine::Transform;
using engine::TweenHandle;
using engine::Vector3;
using testing_support::World;
using tween_test::SameBits;
using tween_test::Show;

namespace {

// Starts a linear tween of its own x from 0 to 10 over 10 frames in its per-frame hook of frame
// 5, and notes x as its per-frame and after-frame hooks see it.
struct Watcher : engine::Component {
  // Keyed by Time::FrameCount(), so the test can look up what a hook saw on a given frame.
  std::map<std::uint64_t, float> seenInFrame, seenAfterFrame;
  std::uint64_t completedOnFrame = 0;

  void OnFrame() override {
    seenInFrame[Time::FrameCount()] = transform().Position().x;
    // Position is noted above before the tween exists. The test for frame 5 makes it start just
    // once, and 10/60 s gives ten moves of 1 unit each.
    if (Time::FrameCount() == 5)
      engine::Engine::Current()
          ->tweens()
          .PositionTo(transform(), {10, 0, 0}, 10.f / 60.f)
          .Curve(Easing::Linear)
          .WhenDone([this] { completedOnFrame = Time::FrameCount(); });
  }
  void OnAfterFrame() override { seenAfterFrame[Time::FrameCount()] = transform().Position().x; }
};

TEST(TweenTiming, ATweenCountsFromTheFrameAfterItStartedAndMovesBeforeTheAfterFrameHooks) {
  World world;
  auto* watcher = world.Create().AddComponent<Watcher>();
  world.Step(20);
  EXPECT_EQ(watcher->seenAfterFrame[5], 0.f) << "not moved on the frame it was started in";
  EXPECT_EQ(watcher->seenInFrame[6], 0.f) << "per-frame hooks see the frame before";
  EXPECT_NEAR(watcher->seenAfterFrame[6], 1.f, 1e-4f) << "after-frame hooks see this frame";
  // Started on frame 5, the tween first moves on frame 6 (x = 1) and makes its tenth move on frame
  // 15 (x = 10). The per-frame hook of frame 15 runs before that move, so it still sees the 9 left
  // by frame 14.
  EXPECT_NEAR(watcher->seenInFrame[15], 9.f, 1e-4f);
  EXPECT_EQ(watcher->seenAfterFrame[15], 10.f);
  EXPECT_EQ(watcher->completedOnFrame, 15u) << "ten frames of its own";
}

// A 1 s linear tween of x from 0 to 1, after `frames` frames at a time scale.
TEST(TweenTiming, FollowsTheTimeScaleUnlessItRunsOnUnscaledTime) {
  struct Case {
    float scale;
    bool unscaled;
    int frames;
    float expectedX;
  };
  // Expected x is frames / 60 times the scale, or frames / 60 alone on unscaled time: 15 frames at
  // scale 2 give 0.25 * 2 = 0.5, and unscaled 0.25.
  const Case cases[] = {
      {0, false, 90, 0},        // frozen
      {0, true, 30, 0.5f},      // a paused game still animates its menu
      {0.5f, false, 60, 0.5f},  // slow motion
      {2, false, 15, 0.5f},    {2, true, 15, 0.25f}, {1, false, 30, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.unscaled ? ", unscaled" : ""));
    World world;
    Time::SetScale(c.scale);
    Transform& transform = world.Create().transform();
    const TweenHandle handle = world.engine()
                                   .tweens()
                                   .PositionTo(transform, {1, 0, 0}, 1)
                                   .Curve(Easing::Linear)
                                   .UseUnscaledTime(c.unscaled);
    world.Step(c.frames);
    EXPECT_NEAR(transform.Position().x, c.expectedX, 1e-5f);
    // No case gets past halfway, so the tween must still be running.
    EXPECT_TRUE(handle.IsAlive());
  }
}

TEST(TweenTiming, AFrozenTweenResumesWhereItStoodWhenTimeRunsAgain) {
  World world;
  Transform& transform = world.Create().transform();
  int done = 0;
  world.engine()
      .tweens()
      .PositionTo(transform, {1, 0, 0}, 0.5f)
      .Curve(Easing::Linear)
      .WhenDone([&done] { ++done; });
  world.Step(15);
  Time::SetScale(0);
  // These 300 frames would be ten times the tween's whole length if frozen time counted. The 15
  // frames before and the 15 after make up exactly its 30.
  world.Step(300);
  EXPECT_NEAR(transform.Position().x, 0.5f, 1e-5f);
  EXPECT_EQ(done, 0);
  Time::SetScale(1);
  world.Step(15);
  EXPECT_EQ(transform.Position().x, 1.f);
  EXPECT_EQ(done, 1);
}

TEST(TweenTiming, ADelayHoldsTheValueAndTheStartIsTakenWhenItEnds) {
  World world;
  Transform& transform = world.Create().transform();
  // Frames 1 to 30 are the delay and frames 31 to 60 the movement.
  world.engine()
      .tweens()
      .PositionTo(transform, {10, 0, 0}, 0.5f)
      .Curve(Easing::Linear)
      .StartAfter(0.5f);
  world.Step(10);
  EXPECT_EQ(transform.Position().x, 0.f) << "nothing happens during the delay";
  transform.SetPosition({4, 0, 0});  // something else moves it meanwhile
  world.Step(19);
  EXPECT_EQ(transform.Position().x, 4.f) << "frame 29: still waiting";
  // Now at frame 45, 15 frames into the movement: 4 + (10 - 4) * 0.5 = 7. A start taken when the
  // tween was created would give 5 instead.
  world.Step(16);
  EXPECT_NEAR(transform.Position().x, 7.f, 1e-4f) << "halfway from where it was when it began";
  world.Step(15);
  EXPECT_EQ(transform.Position().x, 10.f);
}

TEST(TweenTiming, ThePlainTweenEasesWithOutQuad) {
  World world;
  Transform& eased = world.Create().transform();
  Transform& outQuad = world.Create().transform();
  world.engine().tweens().PositionTo(eased, {8, 0, 0}, 1);
  world.engine().tweens().PositionTo(outQuad, {8, 0, 0}, 1).Curve(Easing::OutQuad);
  // Stops at 59 so that the exact comparison covers only frames still in motion. A different
  // default would show at once: on frame 1 OutQuad is near 0.264, a linear tween near 0.133.
  for (int frame = 1; frame < 60; ++frame) {
    world.Step();
    ASSERT_EQ(eased.Position().x, outQuad.Position().x) << "frame " << frame;
  }
  world.Step();
  EXPECT_EQ(eased.Position().x, 8.f);
}

TEST(TweenTiming, AYoyoLoopPlaysBackThroughTheSameValues) {
  World world;
  Transform& transform = world.Create().transform();
  // Two loops here mean one leg out and one leg back, 30 frames each.
  world.engine()
      .tweens()
      .PositionTo(transform, {6, 0, 0}, 0.5f)
      .Curve(Easing::InQuad)
      .Loop(2, engine::LoopMode::Yoyo);
  float forward[30];
  for (float& x : forward) {
    world.Step();
    x = transform.Position().x;
  }
  EXPECT_EQ(forward[29], 6.f);
  // forward[i] holds x after frame i + 1, so frame 31 is matched with forward[28] and frame 59
  // with forward[0]. The way back replays the eased values in reverse: frame 31 is 6 * (29/30)^2,
  // about 5.607, where easing the return leg afresh would give about 5.993.
  for (int i = 28; i >= 0; --i) {
    world.Step();
    EXPECT_NEAR(transform.Position().x, forward[i], 1e-4f) << "back through frame " << i + 1;
  }
  world.Step();
  EXPECT_EQ(transform.Position().x, 0.f);
}

TEST(TweenTiming, ALinearPathIsOnItsFirstPointAtTimeZeroAndOnScheduleAfter) {
  World world;
  Transform& transform = world.Create().transform();
  // Well off the path, so the check after the first step shows that the tween itself puts the
  // transform on the first point.
  transform.SetPosition({50, 50, 50});
  // Lengths 3 then 4: 7 units in 1 s.
  world.engine()
      .tweens()
      .AlongPath(transform, {{0, 0, 1}, {3, 0, 1}, {3, 4, 1}}, 1)
      .Curve(Easing::Linear);
  // At scale 0 the step lets the tween begin while its elapsed time stays zero.
  Time::SetScale(0);
  world.Step();
  EXPECT_TRUE(SameBits(transform.Position(), Vector3{0, 0, 1}))
      << "began with no time passed: " << Show(transform.Position());
  Time::SetScale(1);
  for (int frame = 1; frame <= 60; ++frame) {
    world.Step();
    const float travelled = 7.f * static_cast<float>(frame) / 60.f;
    // The corner comes after 3 units, between frames 25 and 26. Frame 30 has travelled 3.5, which
    // is (3, 0.5, 1).
    const Vector3 expected =
        travelled <= 3 ? Vector3{travelled, 0, 1} : Vector3{3, travelled - 3, 1};
    ASSERT_LT(tween_test::Distance(transform.Position(), expected), 1e-4f)
        << "frame " << frame << ": " << Show(transform.Position());
  }
  EXPECT_TRUE(SameBits(transform.Position(), Vector3{3, 4, 1}));
}

}  // namespace

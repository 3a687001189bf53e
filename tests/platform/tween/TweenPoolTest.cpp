#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Easing;
using engine::LoopMode;
using engine::PathShape;
using engine::Transform;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;

namespace {

// One round of steady play: every kind of tween the game starts, on a handful of objects,
// started and run out. Whole rounds later reuse the records of the first.
void PlayRound(World& world, const std::vector<Transform*>& objects, int& completions) {
  TweenRunner& tweens = world.engine().tweens();
  std::vector<Vector3> route;
  for (int i = 0; i < 12; ++i)
    route.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0});
  for (Transform* t : objects) {
    tweens.AlongPath(*t, route, 0.3f, PathShape::CatmullRom)
        .FaceAhead(0.05f)
        .WhenDone([&completions] { ++completions; });
    tweens.PunchLocalScale(*t, {0.2f, 0.2f, 0}, 0.2f).WhenDone([&completions] { ++completions; });
    tweens.LocalScaleTo(*t, Vector3::One(), 0.1f).StartAfter(0.1f);
  }
  world.Step(30);
}

TEST(TweenPool, SteadyPlayReusesTheRecordsOfThePeak) {
  World world;
  std::vector<Transform*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&world.Create().transform());
  int completions = 0;
  PlayRound(world, objects, completions);
  const std::size_t peak = world.engine().tweens().PoolSize();
  EXPECT_EQ(peak, 24u);
  for (int round = 0; round < 20; ++round) PlayRound(world, objects, completions);
  EXPECT_EQ(world.engine().tweens().PoolSize(), peak);
  EXPECT_EQ(world.engine().tweens().LiveCount(), 0u);
  EXPECT_EQ(completions, 21 * 16);
}

// A record is reset for reuse member by member: a tween that reuses one that had every option
// set (and its completion) starts as a fresh tween would, with none of them.
TEST(TweenPool, AReusedRecordKeepsNothingOfItsLastTween) {
  World world;
  Transform& first = world.Create().transform();
  Transform& second = world.Create().transform();
  TweenRunner& tweens = world.engine().tweens();
  bool oldCompletion = false;
  engine::PunchTween punch = tweens.PunchLocalPosition(first, {4, 0, 0}, 0.5f, 3, 0.5f)
                                 .SnapToWholeNumbers()
                                 .Curve(Easing::InCubic)
                                 .Loop(3, LoopMode::Yoyo)
                                 .StartAfter(0.25f)
                                 .UseUnscaledTime()
                                 .WhenDone([&oldCompletion] { oldCompletion = true; });
  world.Step(20);
  punch.Kill();
  const std::size_t pool = tweens.PoolSize();

  second.SetLocalPosition({1, 0, 0});
  bool newCompletion = false;
  tweens.LocalPositionTo(second, {3, 0, 0}, 1).WhenDone([&newCompletion] { newCompletion = true; });
  EXPECT_EQ(tweens.PoolSize(), pool) << "the killed tween's record is reused";
  world.Step(30);  // half a second of play, no delay: OutQuad at one half is 0.75
  EXPECT_NEAR(second.LocalPosition().x, 1 + 2 * 0.75f, 1e-4f) << "the default curve, not InCubic";
  world.Step(30);
  EXPECT_TRUE(tween_test::SameBits(second.LocalPosition(), Vector3(3, 0, 0))) << "one play, ends on its end";
  EXPECT_TRUE(newCompletion);
  EXPECT_FALSE(oldCompletion);
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

}  // namespace

/*
 * Shows and hides an object carrying the scale effect and reads its local scale after a fixed
 * number of steps. The size the object had at first is the target of each pop, and hiding must
 * bring it back whatever was running. Linear easing is used where progress is checked, so the
 * expected value follows from the step count.
 */
#include <gtest/gtest.h>

#include "framework/helpers/ScaleUpEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

namespace {

using Core::HelperComponents::ScaleUpEffect;
using engine::Vector3;

TEST(ScaleUpEffect, PopsFromZeroToTheFullSizeEachTimeItIsShown) {
  testing_support::World world;
  engine::GameObject& object = world.Create("Coin");
  // Uneven axes, so a mix-up between them or a uniform scale would be noticed.
  object.transform().SetLocalScale({2, 3, 1});
  // Hidden while the effect is added and configured, so the first pop starts with the linear ease
  // already chosen.
  object.SetActive(false);
  auto* pop = object.AddComponent<ScaleUpEffect>();
  pop->ease = engine::Easing::Linear;
  object.SetActive(true);
  EXPECT_EQ(object.transform().LocalScale(), Vector3::Zero()) << "starts from nothing";
  world.Step(15);  // a quarter second of half a second
  // 15 of 30 steps is half of x = 2, so 1. One step moves x by about 0.067, so the tolerance is
  // less than a step.
  EXPECT_NEAR(object.transform().LocalScale().x, 1, 0.05f);
  world.Step(30);
  EXPECT_EQ(object.transform().LocalScale(), Vector3(2, 3, 1));

  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(object.transform().LocalScale(), Vector3::Zero()) << "pops again when shown again";
  // Only 6 of the 30 steps, so the scale is about a fifth of the full size when the object is
  // hidden.
  world.Step(6);
  object.SetActive(false);
  EXPECT_EQ(object.transform().LocalScale(), Vector3(2, 3, 1)) << "hidden mid-pop: full size at once";
  world.Step(30);
  EXPECT_EQ(object.transform().LocalScale(), Vector3(2, 3, 1)) << "the stopped pop does not come back";
  // The remembered size must not be replaced by the zero or partial scales seen during the pops.
  EXPECT_EQ(pop->OriginalScale(), Vector3(2, 3, 1));
}

// Hiding stops every scale tween on the object, completed, so none of them fights the next pop;
// tweens of anything else go on.
TEST(ScaleUpEffect, HidingStopsEveryScaleTweenOnTheObjectAndOnlyThose) {
  testing_support::World world;
  engine::GameObject& object = world.Create("Coin");
  object.transform().SetLocalScale({2, 2, 2});
  auto* pop = object.AddComponent<ScaleUpEffect>();
  pop->ease = engine::Easing::Linear;
  // 40 steps outlast the 30-step pop, so the tweens started below are the only ones left on the
  // scale.
  world.Step(40);
  engine::TweenRunner& tweens = world.engine().tweens();
  bool punchDone = false, growDone = false;
  // Both scale tweens last 120 steps and only 10 are run, so the flags can only be set by the
  // hiding.
  tweens.PunchLocalScale(object.transform(), {1, 1, 1}, 2.f).WhenDone([&] { punchDone = true; });
  tweens.LocalScaleTo(object.transform(), {5, 5, 5}, 2.f).WhenDone([&] { growDone = true; });
  const engine::ValueTween move = tweens.LocalPositionTo(object.transform(), {0, 4, 0}, 1.f);
  world.Step(10);
  object.SetActive(false);
  EXPECT_TRUE(punchDone && growDone) << "the other scale tweens were completed";
  // Completing the growth alone would leave 5 on each axis, so the full size has to be restored
  // after the tweens are completed.
  EXPECT_EQ(object.transform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(move.IsAlive()) << "a position tween is not the effect's business";
  object.SetActive(true);
  world.Step(40);
  EXPECT_EQ(object.transform().LocalScale(), Vector3(2, 2, 2)) << "the pop alone sets the size";
}

TEST(ScaleUpEffect, AnObjectWithNoSizeAtFirstStaysInvisible) {
  testing_support::World world;
  engine::GameObject& object = world.Create("Hidden");
  // Zero becomes the remembered full size, so each pop runs from zero to zero.
  object.transform().SetLocalScale(Vector3::Zero());
  object.AddComponent<ScaleUpEffect>();
  world.Step(60);
  EXPECT_EQ(object.transform().LocalScale(), Vector3::Zero());
  object.SetActive(false);
  object.SetActive(true);
  world.Step(60);
  EXPECT_EQ(object.transform().LocalScale(), Vector3::Zero()) << "it keeps popping to nothing";
}

}  // namespace

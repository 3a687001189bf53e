/*
 * Checks that each kind of tween writes to the right property of its target and leaves the rest
 * alone: world and local positions, values behind getters and setters, a sprite's alpha and a path
 * follower's rotation. Each test sets a known start, steps to a chosen frame and compares with
 * values worked out by hand. Linear curves make those mid-flight values simple fractions, and 60
 * steps make a second, so frame 15 is halfway through 0.5 s.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenRunner.h"
#include "support/World.h"

using engine::Color;
using engine::Easing;
using engine::GameObject;
using engine::Transform;
using engine::TweenRunner;
using engine::Vector3;
using testing_support::World;
using tween_test::Gauge;
using tween_test::SameBits;
using tween_test::Show;

namespace {

TEST(TweenTargets, WorldAndLocalPositionTweensUnderAMovedParent) {
  World world;
  GameObject& parent = world.Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  Transform& worldMover = world.Create("world", &parent).transform();
  Transform& localMover = world.Create("local", &parent).transform();
  Transform& depthMover = world.Create("depth", &parent).transform();
  depthMover.SetLocalPosition({1, 2, 0});
  TweenRunner& tweens = world.engine().tweens();
  // The parent sits at x = 10 with scale 2, so world (14, 4, 0) is local ((14 - 10) / 2, 4 / 2, 0)
  // = (2, 2, 0), and local (1, 1, 0) is world (12, 2, 0). The depth mover starts at world (12, 4,
  // 0). Only the directly tweened local position is compared bit for bit; results that pass
  // through the parent get a tolerance.
  tweens.PositionTo(worldMover, {14, 4, 0}, 0.5f);
  tweens.LocalPositionTo(localMover, {1, 1, 0}, 0.5f);
  tweens.WorldZTo(depthMover, 6, 0.5f);
  world.Step(30);
  EXPECT_LT(tween_test::Distance(worldMover.Position(), {14, 4, 0}), 1e-5f)
      << Show(worldMover.Position());
  EXPECT_LT(tween_test::Distance(worldMover.LocalPosition(), {2, 2, 0}), 1e-5f);
  EXPECT_TRUE(SameBits(localMover.LocalPosition(), {1, 1, 0}));
  EXPECT_LT(tween_test::Distance(localMover.Position(), {12, 2, 0}), 1e-5f);
  EXPECT_LT(tween_test::Distance(depthMover.Position(), {12, 4, 6}), 1e-5f)
      << "x and y stay, world z moves: " << Show(depthMover.Position());
}

TEST(TweenTargets, FloatAndColourTweensGoThroughTheirSetters) {
  World world;
  TweenRunner& tweens = world.engine().tweens();
  auto* gauge = world.Create().AddComponent<Gauge>();
  gauge->fill = 0.25f;
  gauge->tint = Color{1, 0, 0, 1};
  tweens
      .FloatTo(
          *gauge, [gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 0.5f,
          0.5f)
      .ByOffset()
      .Curve(Easing::Linear);
  tweens
      .ColorTo(
          *gauge, [gauge] { return gauge->tint; }, [gauge](Color c) { gauge->tint = c; },
          Color{0.2f, 0.4f, 0.6f, 0.3f}, 0.5f)
      .Curve(Easing::Linear);
  // Halfway, each channel is the mean of its ends: red (1 + 0.2) / 2 = 0.6, blue (0 + 0.6) / 2 =
  // 0.3, alpha (1 + 0.3) / 2 = 0.65.
  world.Step(15);
  EXPECT_NEAR(gauge->fill, 0.5f, 1e-5f) << "a quarter of the way plus half of the offset";
  EXPECT_NEAR(gauge->tint.r, 0.6f, 1e-5f);
  EXPECT_NEAR(gauge->tint.b, 0.3f, 1e-5f);
  EXPECT_NEAR(gauge->tint.a, 0.65f, 1e-5f);
  world.Step(15);
  EXPECT_EQ(gauge->fill, 0.75f);
  EXPECT_TRUE(SameBits(gauge->tint, Color{0.2f, 0.4f, 0.6f, 0.3f}));
}

TEST(TweenTargets, AFadeChangesOnlyTheAlphaOfTheSprite) {
  World world;
  auto* sprite = world.Create().AddComponent<engine::SpriteRenderer>();
  sprite->SetColor({0.1f, 0.2f, 0.3f, 1});
  world.engine().tweens().AlphaTo(*sprite, 0, 0.5f).Curve(Easing::Linear);
  world.Step(15);
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-5f);
  // Passing the current alpha back leaves the fade undisturbed. A fade that wrote a whole colour
  // remembered from its start would bring back 0.1, 0.2, 0.3 on the next step and fail the last
  // check.
  sprite->SetColor({0.9f, 0.8f, 0.7f, sprite->GetColor().a});  // retinted mid-fade
  world.Step(15);
  EXPECT_TRUE(SameBits(sprite->GetColor(), Color{0.9f, 0.8f, 0.7f, 0}))
      << "the retint is kept, the alpha ends at 0";
}

TEST(TweenTargets, APathFollowerFacingAheadLooksAlongItsRoute) {
  World world;
  Transform& follower = world.Create().transform();
  Transform& plain = world.Create().transform();
  // 10 units along +x, then 10 along +y, in 1 s; looking 10% of the route (2 units) ahead.
  const Vector3 route[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  world.engine().tweens().AlongPath(follower, route, 1).Curve(Easing::Linear).FaceAhead(0.1f);
  // Same route without FaceAhead, as the control for the rotation check at the end.
  world.engine().tweens().AlongPath(plain, route, 1);
  struct Look {
    int atFrame;
    Vector3 forward;
  };
  const Look looks[] = {
      {12, {1, 0, 0}},                      // 4 units in: the point ahead is on the same leg
      {27, Vector3{1, 1, 0}.Normalized()},  // 1 unit before the corner: 1 unit up the next leg
      {30, {0, 1, 0}},                      // on the corner
      {60, {0, 1, 0}},                      // arrived: keeps its last look
  };
  for (const Look& look : looks) {
    // Steps only the difference to the wanted frame (12, 15, 3, then 30), so the looks must stay
    // in ascending frame order.
    world.Step(look.atFrame - static_cast<int>(engine::Time::FrameCount()));
    EXPECT_LT(tween_test::Distance(follower.Forward(), look.forward), 1e-3f)
        << "frame " << look.atFrame << ": " << Show(follower.Forward());
  }
  EXPECT_TRUE(SameBits(follower.Position(), {10, 10, 0}));
  EXPECT_EQ(plain.Rotation(), engine::Quaternion::Identity())
      << "rotation is left alone without it";
}

}  // namespace

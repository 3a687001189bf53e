/*
 * Checks how rigid bodies move and how they exchange positions with their transforms: falling,
 * teleporting, kinematic and static behaviour, forces, drag, spin, and leaving and re-entering the
 * world. Tests advance time either with Run, in frames of 1/60 s, or with a direct physics
 * Step(0.02f) where the result of a single step matters. Expected values come from plain
 * mechanics, with tolerances wide enough for the error of stepping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Vector3.h"
#include "platform/physics2d/Pose2D.h"
#include "platform/physics2d/PhysicsScene.h"

namespace {

using engine::BodyType2D;
using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;
using physics_test::Heard;
using physics_test::Listener;
using physics_test::PhysicsScene;

TEST(Rigidbody2D, FallsAndWritesItsXYAndTurnBackKeepingTheDepth) {
  PhysicsScene scene;
  auto& ball = scene.Ball({1, 5});
  // Ball places its root at depth 0, so the depth of 3 has to be set separately.
  ball.transform().SetPosition({1, 5, 3});
  scene.Run(0.5f);  // 25 fixed steps of 0.02 s
  const Vector3 p = ball.transform().Position();
  EXPECT_FLOAT_EQ(p.z, 3) << "the depth is the transform's own";
  EXPECT_NEAR(p.x, 1, 1e-4);
  // The formula gives a fall of 1.226. Adding up 25 steps that update velocity before position
  // gives 1.275, and the tolerance of 0.06 leaves room for that difference of 0.049.
  EXPECT_NEAR(p.y, 5 - 0.5 * 9.81 * 0.25, 0.06);
  EXPECT_NEAR(PhysicsScene::BodyOf(ball).Velocity().y, -9.81 * 0.5, 0.01);

  scene.physics().SetGravity({0, 0});
  PhysicsScene::BodyOf(ball).SetAngularVelocity(90);
  scene.Run(1);
  EXPECT_NEAR(ball.transform().EulerAngles().z, 90, 0.5);
  // After a quarter turn the object's right-hand axis points along +y; a clockwise turn would give
  // -1.
  EXPECT_NEAR(ball.transform().Right().y, 1, 1e-3) << "a positive turn is counter-clockwise";
}

TEST(Rigidbody2D, MovingTheTransformTeleportsADynamicBody) {
  PhysicsScene scene;
  auto& ball = scene.Ball({0, 10});
  auto& body = PhysicsScene::BodyOf(ball);
  scene.Run(0.2f);
  const Vector2 velocity = body.Velocity();
  ball.transform().SetPosition({-4, 20, 0});
  scene.physics().Step(0.02f);
  EXPECT_NEAR(body.Position().x, -4, 1e-4);
  // One step at the old speed of about -1.96 moves the ball by -0.04. Gravity adds about 0.004
  // during that step, which the tolerance absorbs.
  EXPECT_NEAR(body.Position().y, 20 + velocity.y * 0.02f, 0.01) << "from the new place, keeping its speed";
  body.MovePosition({7, 7});
  scene.physics().Step(0.02f);
  // Only x is compared, because the ball goes on falling in y.
  EXPECT_NEAR(PhysicsScene::At(ball).x, 7, 1e-4);
}

TEST(Rigidbody2D, AKinematicBodyIsMovedOnlyByItsTransformAndPushesDynamicOnes) {
  PhysicsScene scene;
  scene.physics().SetGravity({0, 0});
  auto& paddle = scene.Create("paddle");
  auto& paddleBody = *paddle.AddComponent<Rigidbody2D>();
  paddle.AddComponent<engine::BoxCollider2D>(Vector2{0.2f, 1});
  paddleBody.SetKinematic(true);
  auto& ball = scene.Ball({0.5f, 0});
  // The gap is 0.5 less the paddle's half width of 0.1 and the radius of 0.1, so contact comes
  // after about 0.15 s, well within the run.
  PhysicsScene::BodyOf(ball).SetVelocity({-2, 0});  // runs into the paddle
  scene.Run(0.5f);
  EXPECT_NEAR(PhysicsScene::At(paddle).x, 0, 1e-5) << "a contact does not move a kinematic body";
  EXPECT_GT(PhysicsScene::BodyOf(ball).Velocity().x, -2) << "but it stops the ball";

  for (int frame = 1; frame <= 30; ++frame) {
    // Moving 0.05 per frame for 30 frames takes the paddle to x = 1.5, at a speed of 3 units/s.
    paddle.transform().SetPosition({0.05f * frame, 0, 0});
    scene.Step();
  }
  EXPECT_NEAR(paddleBody.Position().x, 1.5f, 1e-4) << "its transform drives it";
  // The paddle's right face is at 1.6, so the ball's centre must be beyond it: pushed ahead, not
  // passed through.
  EXPECT_GT(PhysicsScene::At(ball).x, 1.5f + 0.1f) << "and it pushes the ball ahead of it";
  scene.Run(0.2f);
  // Guards against the body keeping the speed implied by its last move and coasting on.
  EXPECT_NEAR(paddleBody.Position().x, 1.5f, 1e-4) << "it stops when its transform stops";
}

TEST(Rigidbody2D, MadeKinematicItStopsBeingMovedByPhysicsAndDynamicAgainItFalls) {
  PhysicsScene scene;
  auto& ball = scene.Ball({0, 5});
  auto& body = PhysicsScene::BodyOf(ball);
  scene.Run(0.3f);
  body.SetKinematic(true);
  EXPECT_TRUE(body.IsKinematic());
  const Vector2 held = PhysicsScene::At(ball);
  body.SetVelocity({3, 3});
  body.AddForce({100, 0});
  scene.Run(1);
  EXPECT_EQ(PhysicsScene::At(ball), held) << "no gravity, velocity or force moves it";
  body.SetKinematic(false);
  scene.Run(0.3f);
  // A fall from rest covers about 0.44 in 0.3 s. Had the velocity (3, 3) set while kinematic
  // survived, the ball would be rising instead.
  EXPECT_LT(PhysicsScene::At(ball).y, held.y - 0.3f) << "dynamic again, with its mass back";
  EXPECT_FLOAT_EQ(body.Mass(), 1);
}

struct PushCase {
  const char* name;
  ForceMode2D mode;
  float afterNothing;   // x velocity before any step
  float afterOneStep;   // after the next step
  float afterTwoSteps;  // after one more
};

class Push : public testing::TestWithParam<PushCase> {};

// Mass 2, push 10 along x, no gravity, fixed steps of 0.02 s.
TEST_P(Push, ChangesVelocityAsItsModeSays) {
  // A force of 10 on mass 2 accelerates by 5, which over 0.02 s gives 0.1; an impulse of 10 gives
  // 10 / 2 = 5 at once. The second step shows that the force is not applied again and that nothing
  // wears the speed away.
  const PushCase c = GetParam();
  PhysicsScene scene;
  scene.physics().SetGravity({0, 0});
  auto& body = PhysicsScene::BodyOf(scene.Ball({0, 0}));
  body.SetMass(2);
  body.AddForce({10, 0}, c.mode);
  EXPECT_NEAR(body.Velocity().x, c.afterNothing, 1e-5);
  scene.physics().Step(0.02f);
  EXPECT_NEAR(body.Velocity().x, c.afterOneStep, 1e-5);
  scene.physics().Step(0.02f);
  EXPECT_NEAR(body.Velocity().x, c.afterTwoSteps, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Modes, Push,
                         testing::Values(PushCase{"ForceActsDuringTheNextStepOnly", ForceMode2D::Force, 0,
                                                  0.1f, 0.1f},
                                         PushCase{"ImpulseActsAtOnce", ForceMode2D::Impulse, 5, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody2D, GravityScaleAndDragShapeTheFall) {
  PhysicsScene scene;
  // The balls stand 2 units apart and fall straight down, so none of them disturbs another.
  auto& floating = PhysicsScene::BodyOf(scene.Ball({0, 0}));
  auto& heavy = PhysicsScene::BodyOf(scene.Ball({2, 0}));
  auto& dragged = PhysicsScene::BodyOf(scene.Ball({4, 0}));
  floating.SetGravityScale(0);
  heavy.SetGravityScale(2);
  dragged.SetLinearDrag(5);
  auto& spun = PhysicsScene::BodyOf(scene.Ball({6, 0}));
  auto& spunAndDragged = PhysicsScene::BodyOf(scene.Ball({8, 0}));
  spunAndDragged.SetAngularDrag(5);
  for (Rigidbody2D* body : {&spun, &spunAndDragged}) body->SetAngularVelocity(360);
  scene.Run(1);
  EXPECT_EQ(floating.Velocity().y, 0);
  EXPECT_NEAR(heavy.Velocity().y, -2 * 9.81, 0.01);
  // Terminal speed is 9.81 / 5 = 1.962. After one second the ball should be within about 1% of it,
  // and the two bounds allow -2.06 to -1.77.
  EXPECT_GT(dragged.Velocity().y, -9.81 / 5 * 1.05) << "drag holds it near g / drag";
  EXPECT_LT(dragged.Velocity().y, -9.81 / 5 * 0.9);
  EXPECT_NEAR(spun.AngularVelocity(), 360, 1e-3) << "nothing slows a free spin";
  EXPECT_NEAR(spun.Velocity().y, -9.81, 0.01) << "nor does the spin change the fall";
  EXPECT_GT(spunAndDragged.AngularVelocity(), 0);
  // Decay at rate 5 for one second leaves roughly e^-5, or 0.7%, of 360, about 2.4 degrees per
  // second; the bound is 7.2.
  EXPECT_LT(spunAndDragged.AngularVelocity(), 360 * 0.02) << "angular drag takes most of the spin in a second";
  EXPECT_NEAR(spunAndDragged.Velocity().y, -9.81, 0.01) << "and leaves the fall alone";
}

enum class TakeOut { DeactivateTheBall, DisableTheBody, DisableTheCollider };

struct TakeOutCase {
  const char* name;
  TakeOut how;
  std::size_t bodiesWhileOut;  // in the world, besides none for the static pin
  bool heldWhileOut;           // not moved by physics while out
};

class TakenOut : public testing::TestWithParam<TakeOutCase> {};

// A ball above a pin is taken out of the world for a second, then put back.
TEST_P(TakenOut, LeavesTheWorldAndComesBackIntoIt) {
  const TakeOutCase c = GetParam();
  PhysicsScene scene;
  std::vector<Heard> heard;
  scene.Pin({0, 0}).AddComponent<Listener>(heard, "pin");
  auto& ball = scene.Ball({0, 1.5f});
  auto& body = PhysicsScene::BodyOf(ball);
  auto& circle = PhysicsScene::CircleOf(ball);
  ASSERT_EQ(scene.physics().BodyCount(), 1u);
  ASSERT_EQ(scene.physics().ColliderCount(), 2u);
  scene.Run(0.2f);
  // The same switch serves both directions: true takes the ball out in the way the case names,
  // false undoes exactly that.
  auto putOut = [&](bool out) {
    switch (c.how) {
      case TakeOut::DeactivateTheBall:
        ball.SetActive(!out);
        break;
      case TakeOut::DisableTheBody:
        body.SetEnabled(!out);
        break;
      case TakeOut::DisableTheCollider:
        circle.SetEnabled(!out);
        break;
    }
  };
  putOut(true);
  EXPECT_EQ(scene.physics().BodyCount(), c.bodiesWhileOut);
  EXPECT_EQ(scene.physics().ColliderCount(), 1u) << "only the pin";
  EXPECT_FALSE(circle.InSimulation());
  const Vector2 before = PhysicsScene::At(ball);
  // With only the collider disabled the body is still falling, so that case runs briefly and makes
  // no claim about the position.
  scene.Run(c.heldWhileOut ? 1.f : 0.1f);
  if (c.heldWhileOut) {
    EXPECT_EQ(PhysicsScene::At(ball), before);
  }
  EXPECT_TRUE(heard.empty());

  // Puts the ball that kept falling back at its starting height above the pin; the held cases need
  // no such move.
  if (!c.heldWhileOut) ball.transform().SetPosition({0, 1.5f, 0});
  putOut(false);
  EXPECT_EQ(scene.physics().BodyCount(), 1u);
  EXPECT_EQ(scene.physics().ColliderCount(), 2u);
  // The circle is on a child object, so coming back includes finding its body on the parent again.
  EXPECT_EQ(circle.AttachedRigidbody(), &body);
  scene.Run(1);
  // Must stop the test on failure, since front() on an empty vector is undefined.
  ASSERT_FALSE(heard.empty()) << "back in the world, it hits the pin";
  EXPECT_EQ(heard.front().kind, "collision-enter");
  EXPECT_EQ(heard.front().other.Get(), &circle);
}

// Disabling the collider alone leaves the body in the world, hence a count of 1 and a ball that is
// not held.
INSTANTIATE_TEST_SUITE_P(
    Ways, TakenOut,
    testing::Values(TakeOutCase{"DeactivateTheBall", TakeOut::DeactivateTheBall, 0, true},
                    TakeOutCase{"DisableTheBody", TakeOut::DisableTheBody, 0, true},
                    TakeOutCase{"DisableTheCollider", TakeOut::DisableTheCollider, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Spins from a slow roll to more turn per sub-step than the cheap rotation update covers: the
// turn the transform shows stays the body's own angle, step after step.
class Spin : public testing::TestWithParam<float> {};

TEST_P(Spin, TheTransformTurnsAsTheBodysAngleSays) {
  const float radiansPerSecond = GetParam();
  PhysicsScene scene;
  scene.physics().SetGravity({0, 0});
  auto& ball = scene.Ball({0, 0});
  auto& body = PhysicsScene::BodyOf(ball);
  body.SetAngularDrag(0);
  // The parameter is in radians per second, but the body takes degrees.
  body.SetAngularVelocity(radiansPerSecond * engine::Pose2D::kRadiansToDegrees);
  for (int step = 1; step <= 40; ++step) {
    scene.physics().Step(0.02f);
    // With one sub-step per step the turn per sub-step is the speed times 0.02, for example 250 *
    // 0.02 = 5 rad. More sub-steps would divide it, and the larger cases would no longer test
    // large turns.
    ASSERT_EQ(scene.physics().LastSubStepCount(), 1);
    const float radians = body.Rotation() * engine::Pose2D::kDegreesToRadians;
    const Vector3 right = ball.transform().Right();
    ASSERT_NEAR(right.x, std::cos(radians), 2e-4) << "step " << step;
    ASSERT_NEAR(right.y, std::sin(radians), 2e-4) << "step " << step;
  }
  // The angle is expected to accumulate without wrapping: 250 rad/s for 0.8 s must read 200 rad.
  // The tolerance takes the absolute speed because a negative tolerance could never be met.
  EXPECT_NEAR(body.Rotation() * engine::Pose2D::kDegreesToRadians, radiansPerSecond * 0.8f,
              std::fabs(radiansPerSecond) * 1e-4f)
      << "40 steps of 0.02 s at a steady spin";
}

// Turns per sub-step of 0.02 s: 0.1 rad, then 0.7 and 2.4 rad (halved twice and four times
// before the series), either way round, and 5 rad (past the series).
INSTANTIATE_TEST_SUITE_P(TurnsPerSubStep, Spin, testing::Values(5.f, 35.f, -35.f, 120.f, -120.f, 250.f));

TEST(Rigidbody2D, AStaticBodyStaysWhereItsTransformPutsIt) {
  PhysicsScene scene;
  auto& block = scene.Create("block");
  auto& body = *block.AddComponent<Rigidbody2D>();
  block.AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
  body.SetBodyType(BodyType2D::Static);
  scene.Run(0.5f);
  EXPECT_EQ(PhysicsScene::At(block), Vector2(0, 0));
  block.transform().SetPosition({3, 0, 0});
  // The block now spans 2.5 to 3.5 in x, so the point is inside it without a step having run since
  // the move.
  EXPECT_EQ(scene.physics().OverlapPoint({3.4f, 0}), block.GetComponent<engine::BoxCollider2D>());
}

TEST(Rigidbody2D, RefusesMassesAndDragsOutOfRangeNamingTheObject) {
  PhysicsScene scene;
  auto& body = PhysicsScene::BodyOf(scene.Ball({0, 0}, 0.1f, 0, "red"));
  body.SetMass(0);
  body.SetMass(-3);
  body.SetLinearDrag(-1);
  // A refused value leaves the previous one in place, here the defaults of mass 1 and drag 0.
  EXPECT_FLOAT_EQ(body.Mass(), 1);
  EXPECT_FLOAT_EQ(body.LinearDrag(), 0);
  const auto errors = scene.log().Errors();
  // Each refused call logs one error, in call order. The size is asserted first because the lines
  // below index the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("'red'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("-3"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("drag"), std::string::npos) << errors[2];
}

}  // namespace

/*
 * Steps small scenes and checks the positions, velocities and recorded notifications that result.
 * Each test builds its own world, so bodies, gravity and layer settings do not carry over, while
 * the time scale is static and has to be put back by the test that changes it. Expected values are
 * worked out from sizes, gravity and frame counts, at 60 frames to the second. Tolerances leave
 * room for the solver and for stepping in fixed slices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics3d/CapsuleCollider3D.h"
#include "platform/physics3d/HingeJoint3D.h"
#include "platform/physics3d/Physics3DWorld.h"
#include "platform/physics3d/PhysicsMaterial3D.h"
#include "platform/physics3d/Physics3DScene.h"

namespace physics3d_test {
namespace {

using engine::Rigidbody3D;

TEST(Physics3DWorld, ABallDroppedOnABoxComesToRestOnIt) {
  testing_support::World world;
  StaticBox(world, "Floor", {0, 0, 0}, {4, 1, 4});
  GameObject& ball = Ball(world, "Ball", {0.3f, 4, -0.2f}, 0.5f);
  // Four seconds. The fall of 3 units, from 4 to 1, takes about 0.8 of them, which leaves the rest
  // for the ball to settle.
  world.Step(240);
  const Vector3 p = ball.transform().Position();
  EXPECT_NEAR(p.y, 1.0f, 0.05f) << "resting on the top face (0.5) by its radius";
  EXPECT_NEAR(p.x, 0.3f, 0.05f);
  EXPECT_LT(ball.GetComponent<Rigidbody3D>()->Velocity().Length(), 0.05f);
}

// Thin floors against fast spheres: the sub-steps keep up to a point, continuous collision past it.
TEST(Physics3DWorld, AFastSphereDoesNotPassThroughAThinBox) {
  // Even the slowest ball covers 20 / 60 = 0.33 units in a frame, more than its own diameter of
  // 0.2 and far more than the slab's 0.02. The fastest covers about 33.
  for (float speed : {20.f, 200.f, 2000.f}) {
    testing_support::World world;
    StaticBox(world, "Thin", {0, 0, 0}, {6, 0.02f, 6});
    GameObject& ball = Ball(world, "Ball", {0, 3, 0}, 0.1f);
    ball.GetComponent<Rigidbody3D>()->SetVelocity({0, -speed, 0});
    world.Step(120);
    // The slab is centred on 0, so a ball that got through would be below it, and one that was
    // stopped or bounced is above.
    EXPECT_GT(ball.transform().Position().y, 0.f) << "at " << speed << " units per second";
  }
}

// A ball falls through a trigger slab onto a floor, rests, then the floor is taken away.
TEST(Physics3DWorld, EntriesAndExitsAreEachDeliveredOnceToBothSides) {
  testing_support::World world;
  std::vector<Heard3D> heard;
  StaticBox(world, "Gate", {0, 2, 0}, {4, 0.5f, 4}, true).AddComponent<Listener3D>(heard, "gate");
  GameObject& floor = StaticBox(world, "Floor", {0, 0, 0}, {4, 1, 4});
  floor.AddComponent<Listener3D>(heard, "floor");
  GameObject& ball = Ball(world, "Ball", {0, 4, 0}, 0.25f);
  ball.AddComponent<Listener3D>(heard, "ball");
  // The gate fills heights 1.75 to 2.25, so a ball of radius 0.25 overlaps it while its centre is
  // between 2.5 and 1.5. It comes to rest at 0.75, clear of the gate, so the exit is due before
  // the three seconds are over.
  world.Step(180);
  EXPECT_EQ(Count(heard, "gate", "trigger-enter"), 1);
  EXPECT_EQ(Count(heard, "gate", "trigger-exit"), 1);
  EXPECT_EQ(Count(heard, "ball", "trigger-enter"), 1);
  EXPECT_EQ(Count(heard, "ball", "trigger-exit"), 1);
  EXPECT_EQ(Count(heard, "floor", "collision-enter"), 1) << "resting, it touches once";
  EXPECT_EQ(Count(heard, "ball", "collision-enter"), 1);
  EXPECT_EQ(Count(heard, "floor", "collision-exit"), 0);

  // The floor's top is now at -9.5. In half a second the ball drops only about 1.2 units from
  // 0.75, so it cannot land again and add a second entry.
  floor.transform().SetPosition({0, -10, 0});
  world.Step(30);
  EXPECT_EQ(Count(heard, "floor", "collision-exit"), 1);
  EXPECT_EQ(Count(heard, "ball", "collision-exit"), 1);
  for (const Heard3D& h : heard)
    if (h.receiver == "ball" && h.kind == "collision-enter") {
      EXPECT_EQ(h.contacts, 1u);
      EXPECT_GT(h.normal.y, 0.9f) << "the ball is pushed up, away from the floor";
    }
}

// The reaction runs inside the delivery of a notification, while the physics world is still
// telling receivers about the contact. Each case changes something that delivery may still be
// using: the object, its active state, its body type or the set of bodies.
TEST(Physics3DWorld, ANotificationsReceiverMayChangeTheWorld) {
  struct Case {
    const char* name;
    std::function<void(testing_support::World&, GameObject& ball)> react;
  };
  const std::vector<Case> cases = {
      {"destroys its own object", [](auto& w, GameObject& b) { w.scene().Destroy(b); }},
      {"destroys its own object at once", [](auto& w, GameObject& b) { w.scene().DestroyImmediate(b); }},
      {"deactivates its object", [](auto&, GameObject& b) { b.SetActive(false); }},
      {"turns kinematic", [](auto&, GameObject& b) { b.GetComponent<Rigidbody3D>()->SetKinematic(true); }},
      {"drops another ball", [](auto& w, GameObject&) { Ball(w, "Another", {10, 4, 0}, 0.25f); }},
  };
  // A fresh world for each case, since most reactions leave the ball gone or altered.
  for (const Case& c : cases) {
    testing_support::World world;
    std::vector<Heard3D> heard;
    StaticBox(world, "Gate", {0, 2, 0}, {4, 0.5f, 4}, true).AddComponent<Listener3D>(heard, "gate");
    StaticBox(world, "Floor", {0, 0, 0}, {4, 1, 4}).AddComponent<Listener3D>(heard, "floor");
    GameObject& ball = Ball(world, "Ball", {0, 4, 0}, 0.25f);
    bool reacted = false;
    ball.AddComponent<Listener3D>(heard, "ball")->react = [&](const Heard3D& h) {
      // Reacts to the first trigger entry only. The same listener also hears exits and floor
      // collisions, and the ball reference must not be used again once a case has destroyed it.
      if (reacted || h.kind != "trigger-enter") return;
      reacted = true;
      c.react(world, ball);
    };
    world.Step(120);
    EXPECT_TRUE(reacted) << c.name;
    EXPECT_EQ(Count(heard, "ball", "trigger-enter"), 1) << c.name;
    // Whether an exit follows depends on the case: a ball that just drops another one leaves the
    // gate, while one that is gone or switched off may not report it. So the test asks only that
    // both sides hear the same number, and no more than one.
    EXPECT_EQ(Count(heard, "gate", "trigger-exit"), Count(heard, "ball", "trigger-exit")) << c.name;
    EXPECT_LE(Count(heard, "gate", "trigger-exit"), 1) << c.name;
  }
}

TEST(Physics3DWorld, LayersThatDoNotTouchPassThroughEachOther) {
  testing_support::World world;
  world.engine().physics3d().SetLayersCollide(3, 4, false);
  StaticBox(world, "Floor", {0, 0, 0}, {4, 1, 4}).SetLayer(3);
  GameObject& ghost = Ball(world, "Ghost", {0, 3, 0}, 0.25f);
  ghost.SetLayer(4);
  // The control: it keeps its default layer and lands on the same floor at 0.5 + 0.25 = 0.75,
  // which shows that the floor is solid and only the pair 3 and 4 is switched off.
  GameObject& ball = Ball(world, "Ball", {1, 3, 0}, 0.25f);
  world.Step(120);
  EXPECT_LT(ghost.transform().Position().y, -1.f);
  EXPECT_NEAR(ball.transform().Position().y, 0.75f, 0.05f);
}

TEST(Physics3DWorld, AKinematicBodyMovedByItsTransformPushesABall) {
  testing_support::World world;
  world.engine().physics3d().SetGravity({0, 0, 0});
  GameObject& pusher = world.Create("Pusher");
  pusher.AddComponent<Rigidbody3D>()->SetKinematic(true);
  pusher.AddComponent<engine::BoxCollider3D>()->SetSize({1, 1, 1});
  GameObject& ball = Ball(world, "Ball", {2, 0, 0}, 0.25f);
  for (int frame = 0; frame < 60; ++frame) {
    // 0.05 a frame is 3 units per second. The pusher's face starts at 0.5 and the ball's near side
    // is at 1.75, so they meet around frame 25, and the remaining frames push.
    pusher.transform().SetPosition({frame * 0.05f, 0, 0});
    world.Step();
  }
  // Speed is checked as well as place: a ball merely shoved out of the overlap would move without
  // gaining velocity.
  EXPECT_GT(ball.GetComponent<Rigidbody3D>()->Velocity().x, 1.f);
  EXPECT_GT(ball.transform().Position().x, 2.5f);
  EXPECT_NEAR(pusher.transform().Position().x, 59 * 0.05f, 1e-5f) << "its transform is the truth";
}

TEST(Physics3DWorld, AForceActsThroughOneStepAndAnImpulseAtOnce) {
  testing_support::World world;
  world.engine().physics3d().SetGravity({0, 0, 0});
  auto* pushed = Ball(world, "Pushed", {0, 0, 0}, 0.25f).GetComponent<Rigidbody3D>();
  // Five units above the other ball, so the two never touch and each velocity comes from its own
  // push alone.
  auto* kicked = Ball(world, "Kicked", {0, 5, 0}, 0.25f).GetComponent<Rigidbody3D>();
  pushed->SetMass(2);
  pushed->AddForce({10, 0, 0});
  kicked->AddForce({3, 0, 0}, engine::ForceMode3D::Impulse);
  // Ten steps, not one: a force that was not cleared after its first step would give ten times the
  // expected speed. The impulse acts on the default mass of 1, so 3 / 1 = 3 and it stays there
  // without gravity.
  world.Step(10);
  const float step = engine::Time::FixedDelta();
  EXPECT_NEAR(pushed->Velocity().x, 10 / 2.f * step, 1e-4f) << "F / m for one fixed step";
  EXPECT_NEAR(kicked->Velocity().x, 3.f, 1e-4f);
}

TEST(Physics3DWorld, BoundsFollowTheTransform) {
  testing_support::World world;
  GameObject& box = StaticBox(world, "Box", {1, 2, 3}, {2, 1, 4});
  box.transform().SetLocalScale({2, 1, 1});
  box.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // Read with no step in between, so the bounds have to come from the current transform and not
  // from the last simulated pose. Extents are half sizes: a height of 1 gives 0.5.
  const engine::Bounds bounds = box.GetComponent<engine::BoxCollider3D>()->GetBounds();
  EXPECT_NEAR(bounds.center.x, 1, 1e-4f);
  EXPECT_NEAR(bounds.Extents().x, 2, 1e-4f) << "depth 4 turned onto x";
  EXPECT_NEAR(bounds.Extents().y, 0.5f, 1e-4f);
  EXPECT_NEAR(bounds.Extents().z, 2, 1e-4f) << "width 2 x scale 2 turned onto z";

  GameObject& capsule = world.Create("Capsule");
  auto* shape = capsule.AddComponent<engine::CapsuleCollider3D>();
  shape->SetRadius(0.5f);
  // The height includes the round caps: 3 gives a half height of 1.5, not 1.5 plus the radius.
  shape->SetHeight(3);
  EXPECT_NEAR(shape->GetBounds().Extents().y, 1.5f, 1e-4f);
  EXPECT_NEAR(shape->GetBounds().Extents().x, 0.5f, 1e-4f);
}

TEST(Physics3DWorld, BadSettingsAreRefusedWithAnErrorAndChangeNothing) {
  testing_support::World world;
  GameObject& object = world.Create("Thing");
  auto* body = object.AddComponent<Rigidbody3D>();
  auto* box = object.AddComponent<engine::BoxCollider3D>();
  body->SetMass(-1);
  box->SetSize({1, 0, 1});
  box->SetMaterial({-0.5f, 0.2f});
  // The values a new body and box start with, so a refused setter has to leave the old value alone
  // instead of clamping the bad one.
  EXPECT_FLOAT_EQ(body->Mass(), 1);
  EXPECT_EQ(box->Size(), Vector3(1, 1, 1));
  EXPECT_EQ(box->Material(), engine::PhysicsMaterial3D{});
  // Asserted, because the next line indexes the list. One error is due for each of the three
  // refused calls.
  ASSERT_EQ(world.log().Errors().size(), 3u);
  EXPECT_NE(world.log().Errors()[0].find("'Thing'"), std::string::npos);
}

TEST(Physics3DWorld, ABodySpeedsBothWorldsInProportionWithTheTimeScale) {
  // Both worlds step by the engine's fixed step: at half speed a fall takes twice the frames.
  testing_support::World world;
  GameObject& ball = Ball(world, "Ball", {0, 0, 0}, 0.25f);
  engine::Time::SetScale(0.5f);
  world.Step(60);
  // Put back before the checks, as the scale is shared by every later test in the process.
  engine::Time::SetScale(1);
  const float fell = -ball.transform().Position().y;
  // 60 frames at half scale are 0.5 s, a fall of about 1.23 units. Unscaled time would give about
  // 4.9, far outside the tolerance.
  EXPECT_NEAR(fell, 0.5f * 9.81f * 0.5f * 0.5f, 0.1f) << "half a second of game time";
}

// A trigger below a dynamic body rides with it (reporting what it meets, never its own body);
// the body's own object hears what the trigger meets too.
TEST(Physics3DWorld, ATriggerRidesItsBodyAndReportsToTheBodysObject) {
  testing_support::World world;
  std::vector<Heard3D> heard;
  GameObject& faller = Ball(world, "Faller", {0, 6, 0}, 0.2f);
  faller.AddComponent<Listener3D>(heard, "faller");
  // The child has no body of its own, so its collider attaches to the faller's.
  GameObject& sensor = world.Create("Sensor", &faller);
  auto* area = sensor.AddComponent<engine::SphereCollider3D>();
  area->SetRadius(1);
  area->SetTrigger(true);
  GameObject& kicker = world.Create("Kicker");
  // The kicker spans x from 0.85 to 1.35. The sensor reaches x = 1 and so overlaps it in passing,
  // while the ball reaches only 0.2 and misses.
  kicker.transform().SetPosition({1.1f, 2, 0});
  kicker.AddComponent<Rigidbody3D>()->SetKinematic(true);
  kicker.AddComponent<engine::BoxCollider3D>()->SetSize({0.5f, 0.5f, 0.5f});
  kicker.AddComponent<Listener3D>(heard, "kicker");
  EXPECT_EQ(area->AttachedRigidbody(), faller.GetComponent<Rigidbody3D>());
  world.Step(90);
  EXPECT_LT(faller.transform().Position().y, 0.f) << "the ball fell past the kicker without touching it";
  EXPECT_EQ(Count(heard, "kicker", "trigger-enter"), 1);
  EXPECT_EQ(Count(heard, "kicker", "trigger-exit"), 1);
  EXPECT_EQ(Count(heard, "faller", "trigger-enter"), 1) << "told on the body's object";
  EXPECT_EQ(Count(heard, "faller", "collision-enter"), 0);
}

// A bob hangs from a kinematic hook by a hinge; once the hook is gone it falls, and the joint
// does not fall back to holding it on the world.
TEST(Physics3DWorld, AJointHoldsOnlyWhileBothBodiesLive) {
  testing_support::World world;
  GameObject& hook = world.Create("Hook");
  hook.transform().SetPosition({0, 5, 0});
  hook.AddComponent<Rigidbody3D>()->SetKinematic(true);
  hook.AddComponent<engine::SphereCollider3D>()->SetRadius(0.1f);
  GameObject& bob = Ball(world, "Bob", {1, 5, 0}, 0.2f);
  auto* hinge = bob.AddComponent<engine::HingeJoint3D>();
  hinge->SetAxis({0, 0, 1});
  // In the bob's own space: from (1, 5, 0) the anchor lands on the hook's centre at (0, 5, 0).
  // With the axis along z the bob swings in the xy plane at a distance of 1.
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetConnectedBody(hook.GetComponent<Rigidbody3D>());
  EXPECT_TRUE(hinge->IsConnected());
  world.Step(120);
  EXPECT_NEAR(Vector3::Distance(bob.transform().Position(), {0, 5, 0}), 1, 0.02f) << "swings on its string";
  EXPECT_LT(bob.transform().Position().y, 5.f);

  world.scene().Destroy(hook);
  world.Step(60);
  EXPECT_FALSE(hinge->IsConnected());
  // On the hinge the bob can get no lower than 5 - 1 = 4, so a height under 3.5 is possible only
  // without it.
  EXPECT_LT(bob.transform().Position().y, 3.5f) << "falls freely";
}

}  // namespace
}  // namespace physics3d_test

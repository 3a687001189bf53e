/*
 * Builds small 3D scenes from JSON text and lets the motion helpers run in a stepped physics
 * world. The MotionScene fixture reads one shared scene for the tests of ordinary movement and of
 * the ragdoll's death and revival. The last test builds its own scene for each case, to check that
 * values out of range are refused with an exact message and that the largest accepted ones keep
 * positions and rotations finite. Component types are registered before any text is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "framework/helpers/DynamicObstacle.h"
#include "framework/helpers/MotionRegistration.h"
#include "framework/helpers/RagdollKiller.h"
#include "framework/helpers/RotateAround.h"
#include "framework/helpers/ScaleUpEffect.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Transform.h"
#include "platform/physics3d/HingeJoint3D.h"
#include "platform/physics3d/Rigidbody3D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/PlatformComponents.h"
#include "support/World.h"

namespace {

using Core::HelperComponents::RagdollKiller;
using engine::GameObject;
using engine::Rigidbody3D;
using engine::Vector3;

// A small 3D scene as a designer writes it: a floor, a sliding and an orbiting obstacle, a door
// that swings, a coin that pops in, and a two-bone puppet that waves until it dies.
constexpr std::string_view kScene = R"({"objects": [
  {"id": "floor", "name": "Floor", "position": [0, 0, 0], "components": [{"type": "BoxCollider3D", "size": [20, 0.2, 20]}]},
  {"name": "Slider", "position": [0, 1, 5], "components": [
     {"type": "Rigidbody3D", "isKinematic": true}, {"type": "BoxCollider3D", "size": [1, 1, 1]},
     {"type": "DynamicObstacle", "movementType": "Movement", "movementAxis": [0, 0, 1], "movementDistance": 4,
      "movementSpeed": 2, "movementSpace": "World"}]},
  {"name": "Orbiter", "position": [5, 1, 0], "components": [
     {"type": "DynamicObstacle", "movementType": "Rotation", "orbitDirection": [0, 1, 0], "orbitDistance": 2,
      "rotateSpeed": 45, "reversed": true, "lookAtOrbit": true}]},
  {"name": "Door", "components": [
     {"type": "RotateAround", "_updateMethod": "FixedStep", "speed": 60, "useLimits": true, "limits": [0, 90],
      "axis": [0, 1, 0], "space": "World", "pivot": {"object": "floor"}}]},
  {"name": "Coin", "scale": 2, "components": [{"type": "ScaleUpEffect", "ease": "OutBack", "scaleDuration": 0.25}]},
  {"id": "puppet", "name": "Puppet", "position": [0, 3, 0], "components": [
     {"type": "Animator",
      "parameters": [{"name": "wave", "type": "Bool"}],
      "clips": [{"name": "Rest", "tracks": []},
                {"name": "Wave", "conditions": [{"parameter": "wave", "mode": "If"}],
                 "tracks": [{"path": "Arm", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [0, 0, 60]},
                                                     {"time": 1, "rotation": [0, 0, 0]}]}]}]},
     {"type": "AnimatorSetter", "parameterName": "wave", "parameterType": "Boolean", "booleanValue": true},
     {"type": "RagdollKiller", "forcePerBone": [0, 20, 0]},
     {"type": "Rigidbody3D", "mass": 2}, {"type": "BoxCollider3D", "size": [0.4, 1, 0.3]}],
   "children": [
     {"name": "Arm", "position": [0.5, 0.3, 0], "components": [
        {"type": "Rigidbody3D", "mass": 0.5}, {"type": "BoxCollider3D", "size": [0.6, 0.15, 0.15]},
        {"type": "HingeJoint3D", "connectedBody": {"component": "puppet", "type": "Rigidbody3D"},
         "anchor": [-0.3, 0, 0], "axis": [0, 0, 1], "useLimits": true, "limits": [-90, 90]}]},
     {"name": "Head", "position": [0, 0.7, 0], "components": [
        {"type": "Rigidbody3D", "mass": 0.5}, {"type": "SphereCollider3D", "radius": 0.2},
        {"type": "ConeTwistJoint3D", "connectedBody": {"component": "puppet"}, "anchor": [0, -0.2, 0],
         "axis": [0, 1, 0], "swingSpan1": 30, "swingSpan2": 30, "twistSpan": 20}]}]}
]})";

class MotionScene : public ::testing::Test {
 protected:
  // Registration has to come first, since the reader looks up the type names of the scene in the
  // registry. The objects are in the world before a test body starts, but no step has run yet.
  MotionScene() {
    engine::RegisterPlatformComponents(registry);
    RegisterMotionComponents(registry);
    engine::ObjectTreeReader(registry, nullptr)
        .Read(engine::ParseJsonText(kScene), engine::ObjectTreeReader::Shape::Scene)
        ->Build(world.scene());
  }
  // Dereferences the result without a check, so the name must be one that is in the scene.
  GameObject& Find(const char* name) { return *world.scene().FindObject(name); }

  // Declared before the world, so it outlives the objects built from it.
  engine::ComponentRegistry registry;
  testing_support::World world;
};

TEST_F(MotionScene, EveryPieceLoadsFromTheFileAndMoves) {
  // Sixty steps are one second, which lets the speeds below be read directly as distances or
  // angles.
  world.Step(60);
  EXPECT_TRUE(world.log().Warnings().empty());
  EXPECT_TRUE(world.log().Errors().empty());
  EXPECT_NE(Find("Slider").transform().Position().z, 5.f);
  // At 45 degrees a second, one second backwards is -45 degrees: 5 + 2 * sin(-45) is about 3.586.
  EXPECT_NEAR(Find("Orbiter").transform().Position().x, 5 + 2 * std::sin(-45 * 3.1415927f / 180), 1e-3f)
      << "reversed: a quarter turn the other way after a second";
  // 60 degrees a second for one second gives 60, still inside the limits of 0 and 90, so no
  // turning point is involved.
  EXPECT_NEAR(Find("Door").GetComponent<Core::HelperComponents::RotateAround>()->CurrentAngle(), 60, 1e-3f);
  // The effect lasts 0.25 s and is long over. OutBack overshoots on its way, so the exact match
  // shows that it ends on the authored scale.
  EXPECT_EQ(Find("Coin").transform().LocalScale(), Vector3(2, 2, 2));
  auto& animator = *Find("Puppet").GetComponent<engine::Animator>();
  EXPECT_TRUE(animator.GetBool("wave")) << "set by the AnimatorSetter at creation";
  EXPECT_EQ(animator.CurrentClip(), "Wave");
}

TEST_F(MotionScene, ARagdollGoesLimpAndRevivesToItsRecordedPoses) {
  GameObject& puppet = Find("Puppet");
  GameObject& arm = Find("Arm");
  GameObject& head = Find("Head");
  auto& killer = *puppet.GetComponent<RagdollKiller>();
  auto& animator = *puppet.GetComponent<engine::Animator>();
  // The puppet's own body counts along with those of Arm and Head.
  ASSERT_EQ(killer.BodyCount(), 3u);
  // A quarter of a second is halfway to the 60 degree key at 0.5 s, so the arm is well past the 5
  // degrees asked for.
  world.Step(15);
  EXPECT_GT(arm.transform().LocalEulerAngles().z, 5) << "the animation moves the kinematic arm";
  EXPECT_TRUE(puppet.GetComponent<Rigidbody3D>()->IsKinematic());
  EXPECT_NEAR(puppet.transform().Position().y, 3, 1e-5f) << "held by the animation, not falling";
  EXPECT_TRUE(arm.GetComponent<engine::HingeJoint3D>()->IsConnected());

  killer.Die();
  // The animator must be off while the bodies are dynamic, or it would go on posing the arm that
  // physics is moving.
  EXPECT_FALSE(animator.Enabled());
  for (GameObject* bone : {&puppet, &arm, &head}) EXPECT_FALSE(bone->GetComponent<Rigidbody3D>()->IsKinematic());
  // Three seconds, enough to fall from a height of 3 and settle. The lower bound below shows that
  // the body did not drop through the floor.
  world.Step(180);
  EXPECT_LT(puppet.transform().Position().y, 1.5f) << "fell to the floor";
  EXPECT_GT(puppet.transform().Position().y, 0.f);
  // The same joint seen from the puppet: the arm sits at (0.5, 0.3, 0) and its anchor is (-0.3, 0,
  // 0) from there, which gives (0.2, 0.3, 0).
  const Vector3 shoulder = puppet.transform().TransformPoint({0.2f, 0.3f, 0});
  EXPECT_LT(Vector3::Distance(arm.transform().TransformPoint({-0.3f, 0, 0}), shoulder), 0.05f)
      << "the hinge holds the arm at the shoulder";
  // The head at height 0.7 with its anchor 0.2 below gives 0.5.
  const Vector3 neck = puppet.transform().TransformPoint({0, 0.5f, 0});
  EXPECT_LT(Vector3::Distance(head.transform().TransformPoint({0, -0.2f, 0}), neck), 0.05f);
  // Kept so that the check after Revive can tell that the arm has left its limp pose.
  const float armTurnWhenDead = arm.transform().LocalEulerAngles().z;

  killer.Revive();
  EXPECT_TRUE(animator.Enabled());
  EXPECT_FALSE(killer.IsDead());
  for (GameObject* bone : {&puppet, &arm, &head}) {
    const auto& body = *bone->GetComponent<Rigidbody3D>();
    EXPECT_TRUE(body.IsKinematic()) << bone->Name();
    // Speed left over from the fall would carry on into the next life, so both velocities must be
    // exactly zero.
    EXPECT_EQ(body.Velocity(), Vector3::Zero()) << bone->Name() << " keeps no velocity";
    EXPECT_EQ(body.AngularVelocity(), Vector3::Zero()) << bone->Name();
  }
  // These are the positions written in the scene, matched exactly: the poses come from a record
  // and not from wherever the bones had landed.
  EXPECT_EQ(puppet.transform().LocalPosition(), Vector3(0, 3, 0));
  EXPECT_EQ(puppet.transform().LocalRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(head.transform().LocalPosition(), Vector3(0, 0.7f, 0));
  EXPECT_EQ(arm.transform().LocalPosition(), Vector3(0.5f, 0.3f, 0));
  EXPECT_NE(arm.transform().LocalEulerAngles().z, armTurnWhenDead);

  // Another half second shows that the revived state lasts, as a body left dynamic would have
  // begun to fall again.
  world.Step(30);
  EXPECT_EQ(puppet.transform().LocalPosition(), Vector3(0, 3, 0)) << "held again, not falling";
  EXPECT_LT(puppet.GetComponent<Rigidbody3D>()->Velocity().Length(), 1e-4f) << "arrived and still";
  EXPECT_LT(head.GetComponent<Rigidbody3D>()->Velocity().Length(), 1e-4f);
  EXPECT_EQ(animator.CurrentClip(), "Wave") << "the waving goes on";
}

// Values that loaded before and broke the object: a swing at -3e38 degrees a second turned the
// object to a rotation that is not a number within a second, a pop to a scale of 3e38 grew the
// object's collider until the ball beside it had no position, and a ragdoll's force of 3e38
// flung a light bone to an infinite height. At the ends of the ranges
// both still run.
TEST(MotionFile, SpeedsAndScalesAreHeldToWhatAnObjectCanTake) {
  struct Case {
    const char* component;
    const char* error;  // empty: it loads
  };
  const Case cases[] = {
      {R"({"type": "RotateAround", "speed": -3e38, "useLimits": true, "limits": [30, 180]})",
       "/objects/1/components/0/speed: expected a number from -1000000 to 1000000, got -3e+38"},
      {R"({"type": "ScaleUpEffect", "_originalScale": [3e38, 3e38, 3e38]})",
       "/objects/1/components/0/_originalScale/0: expected a number from -1000 to 1000, got 3e+38"},
      {R"({"type": "RagdollKiller", "forcePerBone": [0, 3e38, 0]})",
       "/objects/1/components/0/forcePerBone/1: expected a number from -1000000 to 1000000, got 3e+38"},
      {R"({"type": "RotateAround", "speed": -1e6, "useLimits": true, "limits": [30, 180]})", ""},
      {R"({"type": "ScaleUpEffect", "scaleDuration": 0, "_originalScale": [1000, 1000, 1000]})", ""},
  };
  for (const Case& c : cases) {
    // A new registry and world for each case, so a load that stops with an error leaves nothing
    // behind for the next one.
    engine::ComponentRegistry registry;
    engine::RegisterPlatformComponents(registry);
    RegisterMotionComponents(registry);
    testing_support::World world;
    // Mover is the second object and the tested component is its first, hence
    // /objects/1/components/0 in the messages. Its collider of radius 1 grows to 1000 at the
    // largest scale, and the ball at height 3000 starts clear of it.
    const std::string scene = std::string(R"({"objects": [
      {"name": "Ball", "position": [0, 3000, 0], "components": [{"type": "Rigidbody3D"}, {"type": "SphereCollider3D", "radius": 0.5}]},
      {"name": "Mover", "components": [)") + c.component + R"(, {"type": "SphereCollider3D", "radius": 1}]}]})";
    std::string error;
    try {
      engine::ObjectTreeReader(registry, nullptr)
          .Read(engine::ParseJsonText(scene), engine::ObjectTreeReader::Shape::Scene)
          ->Build(world.scene());
    } catch (const engine::LoadError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.component;
    // A refused scene was never built, so there is nothing to step or find.
    if (!error.empty()) continue;
    world.Step(120);
    for (const char* name : {"Ball", "Mover"}) {
      const engine::Transform& t = world.scene().FindObject(name)->transform();
      const engine::Quaternion q = t.Rotation();
      // One sum tests three numbers: a value that is infinite or not a number makes the sum so
      // too.
      EXPECT_TRUE(std::isfinite(t.Position().x + t.Position().y + t.Position().z)) << name << " " << c.component;
      EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w)) << name << " " << c.component;
    }
  }
}

}  // namespace

/*
 * Checks how a camera brain chooses among virtual camera rigs and carries the real camera to the
 * winner's pose, by stepping a test world and reading the camera object's transform. The fixture
 * supplies one camera with a brain; a test adds rigs, changes priorities, offsets or targets, then
 * steps whole frames so the brain can respond. Time moves only through those steps, so blend
 * progress is a count of frames and each expected position can be worked out by hand. The last
 * test loads a similar setup from JSON text to check the range accepted for rig offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/tween/Easing.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/World.h"

namespace {

using engine::CameraBrain;
using engine::Vector3;
using engine::VirtualCamera;
using testing_support::World;

// Member order matters: each initializer uses a member declared above it, so the world comes first
// and the camera object before its two components.
struct CameraBrainTest : ::testing::Test {
  World world;
  engine::GameObject& cameraObject = world.Create("main");
  engine::Camera* camera = cameraObject.AddComponent<engine::Camera>();
  CameraBrain* brain = cameraObject.AddComponent<CameraBrain>();

  // The SetPriority call counts as raising the rig, so among rigs made with equal priorities the
  // one made last leads.
  VirtualCamera* Rig(Vector3 position, int priority) {
    auto& object = world.Create("rig");
    object.transform().SetPosition(position);
    auto* rig = object.AddComponent<VirtualCamera>();
    rig->SetPriority(priority);
    return rig;
  }
  float CameraX() const { return cameraObject.transform().Position().x; }
};

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheRigRaisedLast) {
  VirtualCamera* a = Rig({1, 0, 0}, 5);
  VirtualCamera* b = Rig({2, 0, 0}, 5);
  VirtualCamera* c = Rig({3, 0, 0}, 1);
  struct Step {
    const char* what;
    VirtualCamera* raise;
    int priority;
    VirtualCamera* expected;
  };
  // The steps build on one another. As a/b/c the priorities run 5/5/1, 5/5/1 with a raised again,
  // 5/5/9, 5/5/0, then 5/5/0 with b raised again. In the fourth step a beats b because its raise
  // in the second still counts.
  const std::vector<Step> steps = {
      {"equal priorities: the one created (raised) last", nullptr, 0, b},
      {"raising a again to the same value takes the tie", a, 5, a},
      {"a higher priority beats the later raise", c, 9, c},
      {"lowering the leader hands over to the next highest", c, 0, a},
      {"b raised to the shared value takes the tie", b, 5, b},
  };
  for (const Step& step : steps) {
    if (step.raise) step.raise->SetPriority(step.priority);
    EXPECT_EQ(brain->ChooseRig(), step.expected) << step.what;
  }
  // b leads at this point, so disabling it has to change the answer: a at 5 comes before c at 0.
  b->SetEnabled(false);
  EXPECT_EQ(brain->ChooseRig(), a) << "a disabled rig is never chosen";
}

TEST_F(CameraBrainTest, FirstRigIsCutToThenASwitchBlendsWithTheEaseAtFixedClockValues) {
  brain->blendTime = 1;
  brain->blendEasing = engine::Easing::Linear;
  VirtualCamera* start = Rig({0, 0, 0}, 10);
  VirtualCamera* play = Rig({6, 0, 0}, 1);
  // This frame lets the brain take start as its first rig. Were play raised before it, play would
  // be the first rig and be cut to, leaving no blend to measure.
  world.Step(1);
  EXPECT_FLOAT_EQ(CameraX(), 0) << "the first rig is cut to";
  EXPECT_FALSE(brain->IsBlending());
  // This only equals start's priority; play takes over because it was raised later.
  play->SetPriority(10);
  // Frames run at 1/60 s; the blend starts on the frame that sees the switch.
  struct Sample {
    int frames;
    float x;
  };
  const std::vector<Sample> samples = {{15, 6 * 15 / 60.f}, {30, 3}, {45, 6 * 45 / 60.f}, {60, 6}, {90, 6}};
  int done = 0;
  for (const Sample& sample : samples) {
    // Samples count frames from the switch but Step takes an increment, so the loop steps the
    // difference: 15 each time up to 60, then 30. The sample at 90 shows that the pose holds once
    // the blend is over.
    world.Step(sample.frames - done);
    done = sample.frames;
    EXPECT_NEAR(CameraX(), sample.x, 1e-3) << "after " << sample.frames << " frames";
  }
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveRig().Get(), play);
  (void)start;
}

TEST_F(CameraBrainTest, EasedBlendFollowsTheCurveAndASwitchMidBlendStartsFromThePoseReached) {
  brain->blendTime = 1;
  brain->blendEasing = engine::Easing::InQuad;
  Rig({0, 0, 0}, 10);
  VirtualCamera* play = Rig({8, 0, 0}, 1);
  VirtualCamera* win = Rig({0, 0, 0}, 1);
  world.Step(1);
  play->SetPriority(10);
  world.Step(30);
  // A quadratic ease-in gives 0.25 at half time, so the camera is at 8 * 0.25 = 2 when win takes
  // over. Thirty frames later it should be at 2 * (1 - 0.25) = 1.5; a blend starting from play's
  // own position would give 6.
  const float half = 8 * engine::EvaluateEasing(engine::Easing::InQuad, 0.5f);
  EXPECT_NEAR(CameraX(), half, 1e-3);
  win->SetPriority(20);
  world.Step(30);
  EXPECT_NEAR(CameraX(), half * (1 - engine::EvaluateEasing(engine::Easing::InQuad, 0.5f)), 1e-3);
  world.Step(30);
  EXPECT_NEAR(CameraX(), 0, 1e-4);
}

TEST_F(CameraBrainTest, RigPoseFollowsItsTargetsWithTheStageOffsets) {
  brain->blendTime = 0;
  VirtualCamera* rig = Rig({50, 50, 50}, 10);
  auto& ball = world.Create("ball");
  ball.transform().SetPosition({2, 3, 0});
  rig->SetFollowTarget(&ball);
  rig->SetLookAtTarget(&ball);
  // The camera belongs at the ball plus the follow offset, (2, 3, -10), looking at the ball plus
  // the aim offset, (2, 4, 0). The difference, (0, 1, 10), is the direction expected below.
  rig->Body().followOffset = {0, 0, -10};
  rig->Aim().aimOffset = {0, 1, 0};
  world.Step(1);
  EXPECT_NEAR(CameraX(), 2, 1e-5);
  EXPECT_NEAR(cameraObject.transform().Position().y, 3, 1e-5);
  EXPECT_NEAR(cameraObject.transform().Position().z, -10, 1e-5);
  Vector3 forward = cameraObject.transform().Forward();
  Vector3 expected = Vector3{0, 1, 10}.Normalized();
  EXPECT_NEAR(forward.x, expected.x, 1e-4);
  EXPECT_NEAR(forward.y, expected.y, 1e-4);
  EXPECT_NEAR(forward.z, expected.z, 1e-4);
  world.scene().Destroy(ball);
  world.Step(2);
  EXPECT_EQ(rig->FollowTarget().Get(), nullptr) << "a destroyed target reads as absent";
  EXPECT_NEAR(CameraX(), 50, 1e-5) << "without a target the rig stays at its own object";
}

}  // namespace

namespace {

// Offsets from a file: at the ends of their range the camera still has a pose to take; beyond
// them (they loaded before) the line of sight overflowed and the camera's rotation was not a number.
TEST(CameraRigFile, OffsetsAreHeldToTheRangeOfPositions) {
  // Pastes both offsets in as raw JSON. Rig is the third object and its VirtualCamera the first
  // component, hence /objects/2/components/0 in the expected errors.
  const auto scene = [](const std::string& followOffset, const std::string& aimOffset) {
    return R"({"objects": [
      {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain", "blendTime": 0}]},
      {"id": "target", "name": "Target", "position": [100000, -100000, 100000]},
      {"name": "Rig", "components": [{"type": "VirtualCamera", "follow": {"object": "target"}, "lookAt": {"object": "target"},
        "followOffset": )" + followOffset + R"(, "aimOffset": )" + aimOffset + "}]}]}";
  };
  struct Case {
    std::string followOffset, aimOffset;
    const char* error;  // the start of the load error, or nullptr: it loads
  };
  const Case cases[] = {
      {"[100000, -100000, 100000]", "[-100000, 100000, -100000]", nullptr},
      {"[3e38, 3e38, 3e38]", "[0, 0, 0]", "/objects/2/components/0/followOffset/0: expected a number from -100000 to 100000"},
      {"[0, 0, -10]", "[-3e38, 0, 0]", "/objects/2/components/0/aimOffset/0: expected a number from -100000 to 100000"},
  };
  for (const Case& c : cases) {
    engine::ComponentRegistry registry;
    engine::RegisterPlatformComponents(registry);
    World world;
    std::string error;
    try {
      engine::ObjectTreeReader(registry, nullptr)
          .Read(engine::ParseJsonText(scene(c.followOffset, c.aimOffset)), engine::ObjectTreeReader::Shape::Scene)
          ->Build(world.scene());
    } catch (const engine::LoadError& e) {
      error = e.what();
    }
    if (c.error) {
      // rfind from position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.followOffset << " " << c.aimOffset << ": " << error;
      continue;
    }
    ASSERT_EQ(error, "");
    world.Step(2);
    const engine::Transform& camera = world.scene().FindObject("Main")->transform();
    EXPECT_EQ(camera.Position(), Vector3(200000, -200000, 200000));
    // The aim point is the target plus its exact opposite, the origin, so from (200000, -200000,
    // 200000) the camera looks along (-1, 1, -1).
    const Vector3 forward = camera.Forward();
    const Vector3 expected = Vector3{-2, 2, -2}.Normalized();
    EXPECT_NEAR(forward.x, expected.x, 1e-4);
    EXPECT_NEAR(forward.y, expected.y, 1e-4);
    EXPECT_NEAR(forward.z, expected.z, 1e-4);
  }
}

}  // namespace

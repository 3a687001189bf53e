/*
 * Checks how a component copies a target's position and rotation to its own object, at once or by
 * a share of the remaining way per call. The tests call Follow with a fixed time step, or the
 * three update hooks by hand, so the expected numbers follow from rate times step. Make puts both
 * objects back at known positions, and a test that needs several followers destroys each component
 * before adding the next to the same object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/UpdateMethod.h"
#include "framework/managers/TargetFollower.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "support/VectorExpect.h"
#include "support/World.h"

using Core::Enums::UpdateMethod;
using engine::Vector3;
using Managers::TargetFollower;
using testing_support::World;

namespace {

using testing_support::ExpectNear;

struct TargetFollowerTest : ::testing::Test {
  World world;
  engine::GameObject& target = world.Create("target");
  engine::GameObject& follower = world.Create("follower");

  // Built as a scene file builds it: fields set before the creation step.
  TargetFollower* Make(void (*configure)(TargetFollower&)) {
    target.transform().SetPosition({1, 2, 3});
    follower.transform().SetPosition({0, 0, 0});
    // The batch holds the creation step back until EndBatch, so target and preserveOffset are set
    // when the offset between the objects is taken.
    world.scene().BeginBatch();
    auto* f = follower.AddComponent<TargetFollower>();
    f->target = &target;
    configure(*f);
    world.scene().EndBatch();
    return f;
  }
  Vector3 Position() const { return follower.transform().Position(); }
};

TEST_F(TargetFollowerTest, PositionRulesPerAxisOffsetAndSmoothing) {
  struct Case {
    const char* what;
    void (*configure)(TargetFollower&);
    Vector3 expected;  // after the target moves to (11, 12, 13) and one Follow(0.02)
  };
  const std::vector<Case> cases = {
      {"all axes", [](TargetFollower& f) { f.followPosition = true; }, {11, 12, 13}},
      {"position off: nothing moves", [](TargetFollower&) {}, {0, 0, 0}},
      {"only y with the creation offset",
       [](TargetFollower& f) {
         f.followPosition = true;
         f.preserveOffset = true;
         // The creation offset in y is 0 - 2 = -2, so y ends at 12 - 2 = 10; x and z are switched
         // off and stay 0.
         f.followPosX = f.followPosZ = false;
       },
       {0, 12 - 2, 0}},
      {"rate 5 at 0.02 s moves a tenth of the way",
       [](TargetFollower& f) {
         f.followPosition = f.followPositionWithLerp = true;
         // 5 * 0.02 = 0.1 of the way from 0, so 11 becomes 1.1.
         f.followPositionLerpSpeed = 5;
       },
       {1.1f, 1.2f, 1.3f}},
      {"rate times step above 1 snaps",
       [](TargetFollower& f) {
         f.followPosition = f.followPositionWithLerp = true;
         // 500 * 0.02 = 10 is cut to 1, so the follower lands on the target and does not
         // overshoot.
         f.followPositionLerpSpeed = 500;
       },
       {11, 12, 13}},
  };
  for (const Case& c : cases) {
    TargetFollower* f = Make(c.configure);
    target.transform().SetPosition({11, 12, 13});
    f->Follow(0.02f);
    ExpectNear(Position(), c.expected, c.what);
    world.scene().DestroyImmediate(*f);
  }
}

TEST_F(TargetFollowerTest, RotationIsCopiedOrSmoothed) {
  TargetFollower* f = Make([](TargetFollower& f) { f.followRotation = true; });
  target.transform().SetRotation(engine::Quaternion::Euler(0, 0, 90));
  f->Follow(0.02f);
  EXPECT_NEAR(follower.transform().Rotation().ZDegrees(), 90, 1e-3);
  world.scene().DestroyImmediate(*f);

  // Back to zero degrees, as the first half left it at 90; the target still stands at 90, so half
  // way is 45.
  follower.transform().SetRotation(engine::Quaternion::Identity());
  f = Make([](TargetFollower& f) {
    f.followRotation = f.followRotationWithLerp = true;
    f.followRotationLerpSpeed = 25;  // half way at 0.02 s
  });
  f->Follow(0.02f);
  EXPECT_NEAR(follower.transform().Rotation().ZDegrees(), 45, 0.5);
}

TEST_F(TargetFollowerTest, EachUpdateMethodFollowsAtItsOwnMoment) {
  // A fixed step of 0.02 s differs from the 1/60 s frame, so the distance shows which time step
  // was used: 2 against about 1.67.
  engine::Time::SetFixedDelta(0.02f);
  for (UpdateMethod method : {UpdateMethod::PerFrame, UpdateMethod::AfterFrame, UpdateMethod::FixedStep}) {
    TargetFollower* f = Make([](TargetFollower& f) {
      f.followPosition = f.followPositionWithLerp = true;
      f.followPositionLerpSpeed = 1;
    });
    f->updateMethod = method;
    world.Step(1);  // the first frame starts it
    // Set after the frame, which may already have moved the follower.
    follower.transform().SetPosition({0, 0, 0});
    target.transform().SetPosition({100, 0, 0});
    // Drive the three hooks by hand: only the chosen one moves it, by its own time step.
    f->OnFixedStep();
    f->OnFrame();
    f->OnAfterFrame();
    float dt = method == UpdateMethod::FixedStep ? engine::Time::FixedDelta() : engine::Time::Delta();
    // Exactly one move is expected; a second hook acting as well would add to x.
    EXPECT_NEAR(Position().x, 100 * dt, 1e-3) << static_cast<int>(method);
    world.scene().DestroyImmediate(*f);
  }
}

TEST_F(TargetFollowerTest, WithoutATargetOrAfterItIsDestroyedNothingMoves) {
  TargetFollower* f = Make([](TargetFollower& f) { f.followPosition = f.followRotation = true; });
  world.scene().DestroyImmediate(target);
  f->Follow(0.02f);
  ExpectNear(Position(), {0, 0, 0}, "a lost target");
  EXPECT_EQ(f->Aim().Get(), nullptr);
}

}  // namespace

// How many sub-steps a fixed step takes: just enough that no dynamic body's travel per sub-step
// reaches what it could cross (its radius plus the half-thickness of the thinnest still shape
// within its reach that its layer touches; its radius alone where other moving bodies may meet
// it), and that this is exactly the line between staying on its side and passing through.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using physics_test::PhysicsScene;

constexpr float kStep = 0.02f;
constexpr float kBall = 0.1f;

enum class Feature { Pin, Wall, Edge, None };

struct BoundCase {
  const char* name;
  Feature feature;
  float featureX;        // where the feature stands (the ball starts at 0, moving +x)
  float crossable;       // what the ball could cross there
  float travelOverBound;  // the ball's travel in one step over `crossable`
  int featureLayer;
  bool ballsMeet;  // a second ball on the ball's own layer, which touches itself
  int subSteps;
};

class SubStepBound : public testing::TestWithParam<BoundCase> {};

TEST_P(SubStepBound, TakesTheFewestThatKeepTravelBelowWhatCanBeCrossed) {
  const BoundCase c = GetParam();
  PhysicsScene scene;
  auto& world = scene.physics();
  world.SetGravity({0, 0});
  world.SetLayersCollide(2, 2, c.ballsMeet);
  world.SetLayersCollide(2, 7, false);
  GameObject& feature = scene.Create("feature");
  feature.SetLayer(c.featureLayer);
  feature.transform().SetPosition({c.featureX, 0, 0});
  switch (c.feature) {
    case Feature::Pin:
      feature.AddComponent<engine::CircleCollider2D>(0.05f);
      break;
    case Feature::Wall:
      feature.AddComponent<engine::BoxCollider2D>(Vector2{0.04f, 2});
      break;
    case Feature::Edge:
      feature.AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{0, -1}, {0, 1}});
      break;
    case Feature::None:
      break;
  }
  GameObject& ball = scene.Ball({0, 0}, kBall, 2);
  if (c.ballsMeet) scene.Ball({-3, 3}, kBall, 2, "other");
  PhysicsScene::BodyOf(ball).SetVelocity({c.crossable * c.travelOverBound / kStep, 0});
  world.Step(kStep);
  EXPECT_EQ(world.LastSubStepCount(), c.subSteps);
}

constexpr float kUnder = 0.999f, kOver = 1.001f;
INSTANTIATE_TEST_SUITE_P(
    Cases, SubStepBound,
    testing::Values(
        BoundCase{"PinJustUnder", Feature::Pin, 0.17f, kBall + 0.05f, kUnder, 0, false, 1},
        BoundCase{"PinJustOver", Feature::Pin, 0.17f, kBall + 0.05f, kOver, 0, false, 2},
        BoundCase{"PinThreeTimesOver", Feature::Pin, 0.17f, kBall + 0.05f, 3 * kOver, 0, false, 4},
        BoundCase{"WallJustUnder", Feature::Wall, 0.17f, kBall + 0.02f, kUnder, 0, false, 1},
        BoundCase{"WallJustOver", Feature::Wall, 0.17f, kBall + 0.02f, kOver, 0, false, 2},
        BoundCase{"EdgeJustUnder", Feature::Edge, 0.17f, kBall, kUnder, 0, false, 1},
        BoundCase{"EdgeJustOver", Feature::Edge, 0.17f, kBall, kOver, 0, false, 2},
        // Nothing to cross: beyond its reach this step, on a layer it skips, or nothing at all.
        BoundCase{"PinOutOfReach", Feature::Pin, 3.f, kBall + 0.05f, 5, 0, false, 1},
        // Its reach is its travel: a pin 0.01 beyond or within it (travel 1.5 x 0.15 = 0.225).
        BoundCase{"PinJustBeyondReach", Feature::Pin, kBall + 0.225f + 0.05f + 0.01f, kBall + 0.05f, 1.5f, 0, false, 1},
        BoundCase{"PinJustWithinReach", Feature::Pin, kBall + 0.225f + 0.05f - 0.01f, kBall + 0.05f, 1.5f, 0, false, 2},
        BoundCase{"PinOnASkippedLayer", Feature::Pin, 0.17f, kBall + 0.05f, 5, 7, false, 1},
        BoundCase{"EmptySpace", Feature::None, 0.17f, kBall, 5, 0, false, 1},
        // Balls that touch each other: a ball's own radius is what it may move.
        BoundCase{"BallsMeetJustUnder", Feature::None, 0.17f, kBall, kUnder, 0, true, 1},
        BoundCase{"BallsMeetJustOver", Feature::None, 0.17f, kBall, kOver, 0, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct MixCase {
  const char* name;
  std::vector<float> travelOverBound;  // one ball each, heading at its own pin
  int maxSubSteps;
  int subSteps;
};

class SubStepMix : public testing::TestWithParam<MixCase> {};

// Many balls: the count is the one the most demanding asks for, wherever it comes in the list,
// up to the cap.
TEST_P(SubStepMix, TakesTheCountTheMostDemandingBallNeeds) {
  const MixCase c = GetParam();
  PhysicsScene scene;
  auto& world = scene.physics();
  world.SetGravity({0, 0});
  world.SetLayersCollide(2, 2, false);
  world.SetMaxSubSteps(c.maxSubSteps);
  for (std::size_t i = 0; i < c.travelOverBound.size(); ++i) {
    const float y = static_cast<float>(i);
    scene.Pin({0.17f, y});
    GameObject& ball = scene.Ball({0, y}, kBall, 2);
    PhysicsScene::BodyOf(ball).SetVelocity({(kBall + 0.05f) * c.travelOverBound[i] / kStep, 0});
  }
  world.Step(kStep);
  EXPECT_EQ(world.LastSubStepCount(), c.subSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubStepMix,
    testing::Values(MixCase{"SlowestFirst", {0.5f, 1.5f, 3.2f}, 16, 4},
                    MixCase{"FastestFirst", {3.2f, 1.5f, 0.5f}, 16, 4},
                    MixCase{"FastestInTheMiddle", {1.2f, 2.95f, 2.2f, 2.5f}, 16, 3},
                    MixCase{"OnlyJustOverAWholeCount", {1.9f, 2.001f, 1.99f}, 16, 3},
                    MixCase{"CappedWhateverComesAfter", {1.5f, 9.5f, 30.f, 3.f}, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrossingCase {
  const char* name;
  float travelOverBound;
  int maxSubSteps;
  bool passes;
};

class ThinWall : public testing::TestWithParam<CrossingCase> {};

// A ball a hair short of a thin wall (0.04 thick), moving at it: its centre lands on the near
// side of the wall's middle (pushed back) or beyond it (pushed out the far side) at the next look.
TEST_P(ThinWall, IsCrossedExactlyWhenASubStepReachesPastItsMiddle) {
  const CrossingCase c = GetParam();
  PhysicsScene scene;
  auto& world = scene.physics();
  world.SetGravity({0, 0});
  world.SetMaxSubSteps(c.maxSubSteps);
  GameObject& wall = scene.Create("wall");
  wall.AddComponent<engine::BoxCollider2D>(Vector2{0.04f, 2})->SetMaterial({0, 0});
  const float crossable = kBall + 0.02f;
  GameObject& ball = scene.Ball({-crossable - 0.001f, 0}, kBall);
  PhysicsScene::BodyOf(ball).SetVelocity({crossable * c.travelOverBound / kStep, 0});
  for (int i = 0; i < 20; ++i) world.Step(kStep);
  EXPECT_EQ(PhysicsScene::At(ball).x > 0, c.passes) << "ended at x = " << PhysicsScene::At(ball).x;
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinWall,
                         testing::Values(CrossingCase{"JustUnderInOneLook", 0.95f, 1, false},
                                         CrossingCase{"JustOverInOneLookPasses", 1.05f, 1, true},
                                         CrossingCase{"JustOverSubStepped", 1.05f, 16, false},
                                         CrossingCase{"FarOverSubStepped", 7.5f, 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

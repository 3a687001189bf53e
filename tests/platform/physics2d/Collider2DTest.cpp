/*
 * Drops balls onto pins, floors and surfaces in small simulated worlds and checks how colliders
 * bounce, rest, attach to bodies, follow transforms, filter by layer and refuse bad input. Each
 * test builds its own PhysicsScene, places objects, advances it with Step or Run, then reads back
 * positions, velocities, overlap queries, logged errors or the list a Listener fills. Step is used
 * where a peak or a passing moment must be caught frame by frame, Run where only the end state
 * matters. The parameterised tests take their inputs and expected outcomes from a case struct.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PhysicsScene.h"
#include "platform/physics2d/PolygonCollider2D.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;
using physics_test::Heard;
using physics_test::Listener;
using physics_test::PhysicsScene;

// A false flag only skips its check; it does not assert the opposite. The off-centre ball may well
// rise too, but nothing is claimed about it.
struct DropCase {
  const char* name;
  float offset;       // how far right of the pin's centre the ball is dropped
  bool bouncesUp;     // straight on: it comes back up
  bool goesSideways;  // off centre: it is thrown aside
};

class DropOnPin : public testing::TestWithParam<DropCase> {};

TEST_P(DropOnPin, BouncesOffItAndNeverPassesThrough) {
  const DropCase c = GetParam();
  PhysicsScene scene;
  std::vector<Heard> heard;
  scene.Pin({0, 0}, 0.05f, 0.8f).AddComponent<Listener>(heard, "pin");
  auto& ball = scene.Ball({c.offset, 2});
  auto& body = PhysicsScene::BodyOf(ball);
  bool roseAfterTouch = false, wentThrough = false;
  // Starts above any distance that matters, since the ball begins about 2 units from the pin.
  float closest = 10;
  for (int frame = 0; frame < 120; ++frame) {
    scene.Step();
    const Vector2 at = PhysicsScene::At(ball);
    // The pin sits at the origin, so the length of the ball's position is the distance between the
    // two centres.
    closest = std::min(closest, at.Length());
    // 0.15 is ball radius plus pin radius. A ball thrown aside is already further out than that
    // when it drops below the pin's height, so only a path through the pin sets this.
    if (std::fabs(at.x) < 0.15f && at.y < 0) wentThrough = true;
    // Latched, because the ball falls back later and its final velocity says nothing about the
    // bounce.
    if (!heard.empty() && body.Velocity().y > 0.5f) roseAfterTouch = true;
  }
  // Stops here on a miss: without a contact the checks below would say nothing about bouncing.
  ASSERT_FALSE(heard.empty()) << "it hit the pin";
  EXPECT_FALSE(wentThrough);
  // Arriving at ~6 units per second, a sub-step may carry it into the pin by up to a sub-step's
  // travel (under 0.13, below the 0.15 it could cross) before the contact pushes it out; never
  // past the pin's centre.
  EXPECT_GT(closest, 0.15f - 0.13f);
  if (c.bouncesUp) {
    EXPECT_TRUE(roseAfterTouch);
  }
  if (c.goesSideways) {
    EXPECT_GT(std::fabs(PhysicsScene::At(ball).x), 0.3f);
  }
}

// At 0.06 off centre, with centres 0.15 apart at contact, the contact normal leans by asin(0.06 /
// 0.15), about 24 degrees from vertical, which is enough to throw the ball aside.
INSTANTIATE_TEST_SUITE_P(Drops, DropOnPin,
                         testing::Values(DropCase{"StraightOn", 0, true, false},
                                         DropCase{"OffCentre", 0.06f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Collider2D, BouncesByTheLargerBouncinessOfTheTwoMaterials) {
  PhysicsScene scene;
  scene.Pin({0, 0}, 0.05f, 0);
  // Three units from the first pin, so the two balls cannot disturb each other.
  scene.Pin({3, 0}, 0.05f, 0);
  auto& dead = scene.Ball({0, 1});
  auto& lively = scene.Ball({3, 1});
  PhysicsScene::CircleOf(lively).SetMaterial({0.9f, 0.4f});
  // The peaks are gathered only after landing. Tracked from the start, both would hold the drop
  // height of 1 and the dead ball would fail its limit.
  float deadTop = 0, livelyTop = 0;
  scene.Run(0.45f);  // both land (1 unit: ~0.43 s)
  for (int frame = 0; frame < 30; ++frame) {
    scene.Step();
    deadTop = std::max(deadTop, PhysicsScene::At(dead).y);
    livelyTop = std::max(livelyTop, PhysicsScene::At(lively).y);
  }
  EXPECT_LT(deadTop, 0.2f) << "two materials without bounce: it stops on the pin";
  // Keeping 0.9 of the speed keeps 0.81 of the height: a drop of 0.85 to contact returns to about
  // 0.81 x 0.85 + 0.15 = 0.84, well over the limit.
  EXPECT_GT(livelyTop, 0.5f) << "the ball's own bounce is enough";
}

TEST(Collider2D, OnAChildItMovesWithTheParentsBodyAtItsScaledTurnedPlacement) {
  PhysicsScene scene;
  // Without gravity the only motion is the velocity set below, so the expected positions can be
  // worked out exactly.
  scene.physics().SetGravity({0, 0});
  auto& root = scene.Create("root");
  root.transform().SetPosition({2, 0, 0});
  root.transform().SetLocalScale({2, 2, 1});
  auto& body = *root.AddComponent<Rigidbody2D>();
  auto& child = scene.Create("child", &root);
  child.transform().SetLocalPosition({0.5f, 0, 0});
  auto& circle = *child.AddComponent<engine::CircleCollider2D>(0.1f);
  circle.SetOffset({0, 0.05f});
  ASSERT_EQ(circle.AttachedRigidbody(), &body);
  auto& world = scene.physics();
  // Centre: root + 2 x ((0.5, 0) + (0, 0.05)) = (3, 0.1); radius 2 x 0.1.
  EXPECT_EQ(world.OverlapPoint({3.15f, 0.1f}), &circle);
  // 0.25 from the centre, outside the scaled radius of 0.2; the point before it is 0.15 away,
  // inside.
  EXPECT_EQ(world.OverlapPoint({3.25f, 0.1f}), nullptr);

  // No step runs between the turn and the query, so the query itself has to reflect the changed
  // transform.
  root.transform().SetEulerAngles({0, 0, 90});
  EXPECT_EQ(world.OverlapPoint({1.9f, 1.0f}), &circle) << "turned a quarter: (2, 0) + (-0.1, 1)";
  // One unit per second for one second takes the root from x = 2 to 3, and the circle's centre
  // from (1.9, 1) to (2.9, 1).
  body.SetVelocity({1, 0});
  scene.Run(1);
  EXPECT_NEAR(body.Position().x, 3, 0.02);
  EXPECT_EQ(world.OverlapPoint({2.9f, 1.0f}), &circle);
  EXPECT_NEAR(child.transform().Position().x, 3, 0.02) << "the child's transform follows its parent";
}

TEST(Collider2D, JoinsABodyAddedAfterItAndTurnsStaticWhenTheBodyIsDestroyed) {
  PhysicsScene scene;
  auto& object = scene.Create("late");
  object.transform().SetPosition({0, 5, 0});
  // The collider comes first on purpose: with no body yet it stands alone, and it must pick up the
  // body when that arrives.
  auto& circle = *object.AddComponent<engine::CircleCollider2D>(0.1f);
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
  auto* body = object.AddComponent<Rigidbody2D>();
  EXPECT_EQ(circle.AttachedRigidbody(), body);
  scene.Run(0.5f);
  const float fallen = PhysicsScene::At(object).y;
  EXPECT_LT(fallen, 4);
  EXPECT_NE(scene.physics().OverlapPoint({0, fallen}), nullptr) << "the shape fell with the body";

  engine::DestroyImmediate(body);
  EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
  EXPECT_TRUE(circle.InSimulation());
  scene.Run(0.5f);
  // Compared exactly, not within a tolerance: with the body gone nothing may move the object at
  // all.
  EXPECT_EQ(PhysicsScene::At(object).y, fallen);
  EXPECT_EQ(scene.physics().OverlapPoint({0, fallen}), &circle) << "static where it was";
}

struct SurfaceCase {
  const char* name;
  // Returns null when the surface is not what the case needs, which fails the test before any ball
  // is dropped.
  std::function<Collider2D*(GameObject&)> build;  // a surface at the origin, its top near y = 0
  float restAbove;                                // the ball's centre stays above this
};

class LandOn : public testing::TestWithParam<SurfaceCase> {};

TEST_P(LandOn, ABallComesToRestOnTopOfIt) {
  const SurfaceCase& c = GetParam();
  PhysicsScene scene;
  auto& surface = scene.Create("surface");
  ASSERT_NE(c.build(surface), nullptr);
  auto& ball = scene.Ball({0, 1});
  scene.Run(3);
  EXPECT_GT(PhysicsScene::At(ball).y, c.restAbove);
  // The window is 0.2 high and a ball of radius 0.1 sits near its middle: at 0.1 on the flat box,
  // and at 0.1 x sqrt(1.25), about 0.11, between the slopes of the notch and the valley.
  EXPECT_LT(PhysicsScene::At(ball).y, c.restAbove + 0.2f);
  EXPECT_NEAR(PhysicsScene::BodyOf(ball).Velocity().Length(), 0, 0.05) << "at rest";
  EXPECT_TRUE(scene.log().Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LandOn,
    testing::Values(SurfaceCase{"Box",
                                [](GameObject& o) -> Collider2D* {
                                  // Lowered by half its height of 0.2, so that the top face lies
                                  // at y = 0.
                                  o.transform().SetPosition({0, -0.1f, 0});
                                  return o.AddComponent<engine::BoxCollider2D>(Vector2{2, 0.2f});
                                },
                                0},
                    SurfaceCase{"ConcavePolygonNotch",
                                [](GameObject& o) -> Collider2D* {
                                  auto* p = o.AddComponent<engine::PolygonCollider2D>(std::vector<Vector2>{
                                      {-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0}, {-1, 0.5f}});
                                  // One convex piece cannot keep the notch. If it were filled in
                                  // level with the corners at 0.5, the ball would rest near 0.6
                                  // instead of at the bottom.
                                  return p->PieceCount() > 1 ? p : nullptr;
                                },
                                0},
                    SurfaceCase{"EdgeChainValley",
                                [](GameObject& o) -> Collider2D* {
                                  return o.AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{
                                      {-1, 0.5f}, {-0.5f, 0.25f}, {0, 0}, {0.5f, 0.25f}, {1, 0.5f}});
                                },
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collider2D, TurnsStaticShapesWithTheirTransformAndFollowsAMovedTransform) {
  PhysicsScene scene;
  auto& bar = scene.Create("bar");
  auto& box = *bar.AddComponent<engine::BoxCollider2D>(Vector2{2, 0.2f});
  auto& world = scene.physics();
  EXPECT_EQ(world.OverlapPoint({0.9f, 0}), &box);
  bar.transform().SetEulerAngles({0, 0, 90});
  // Turned upright, the bar reaches only 0.1 to either side of the origin.
  EXPECT_EQ(world.OverlapPoint({0.9f, 0}), nullptr);
  EXPECT_EQ(world.OverlapPoint({0, 0.9f}), &box);
  bar.transform().SetLocalScale({0.5f, 1, 1});
  EXPECT_EQ(world.OverlapPoint({0, 0.9f}), nullptr) << "scaled along its own x: now 1 long";
  EXPECT_EQ(world.OverlapPoint({0, 0.45f}), &box);
}

struct LayerCase {
  const char* name;
  bool collide;
  bool passesThrough;
};

class Layers : public testing::TestWithParam<LayerCase> {};

TEST_P(Layers, DecideWhetherABallMeetsTheFloor) {
  const LayerCase c = GetParam();
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& floor = scene.Create("floor");
  floor.SetLayer(5);
  floor.AddComponent<engine::BoxCollider2D>(Vector2{4, 0.2f});
  floor.AddComponent<Listener>(heard, "floor");
  scene.physics().SetLayersCollide(3, 5, c.collide);
  auto& ball = scene.Ball({0, 1}, 0.1f, 3);
  scene.Run(1.5f);
  // The floor's top is at 0.1, so a ball that was held stays above it; below -1 it can only have
  // fallen through.
  EXPECT_EQ(PhysicsScene::At(ball).y < -1, c.passesThrough);
  EXPECT_EQ(heard.empty(), c.passesThrough) << "layers that do not touch raise nothing";
}

INSTANTIATE_TEST_SUITE_P(Matrix, Layers,
                         testing::Values(LayerCase{"Touching", true, false},
                                         LayerCase{"NotTouching", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds references into the scene, so a pair must not be used after its PhysicsScene is gone.
struct BallPair {
  GameObject& left;
  GameObject& right;
  // Signed: it turns negative once the right ball has passed the left one.
  float Gap() const { return PhysicsScene::At(right).x - PhysicsScene::At(left).x; }
};

// Two balls of radius 0.1 on layer 8, 0.05 apart, in a world without gravity.
BallPair OverlappingBalls(PhysicsScene& scene, bool layerTouchesItself) {
  scene.physics().SetGravity({0, 0});
  scene.physics().SetLayersCollide(8, 8, layerTouchesItself);
  GameObject& left = scene.Ball({0, 0}, 0.1f, 8);
  return {left, scene.Ball({0.05f, 0}, 0.1f, 8)};
}

TEST(Collider2D, BallsOnALayerThatSkipsItselfOverlapWithoutPushing) {
  // The colliding run is the control: it shows that this same overlap does push when the layer
  // allows it.
  for (const bool selfCollide : {true, false}) {
    PhysicsScene scene;
    const BallPair balls = OverlappingBalls(scene, selfCollide);
    scene.Run(0.5f);
    const float gap = balls.Gap();
    if (selfCollide) {
      EXPECT_GT(gap, 0.15f) << "touching balls push apart";
    } else
      EXPECT_NEAR(gap, 0.05f, 1e-5) << "a layer that skips itself lets thousands of balls overlap";
  }
}

// Overlapping balls on a layer that skips itself, made to touch while they are in the world:
// by the layer matrix, or by moving one of them to another layer; and back.
TEST(Collider2D, BallsAlreadyInTheWorldFollowLayerChangesOnTheNextStep) {
  enum class Way { Matrix, MoveToAnotherLayer };
  for (const Way way : {Way::Matrix, Way::MoveToAnotherLayer}) {
    PhysicsScene scene;
    const BallPair balls = OverlappingBalls(scene, false);
    GameObject& right = balls.right;
    // Steps first, so that the pair is already overlapping in the simulation when the rule
    // changes.
    scene.Run(0.2f);
    ASSERT_NEAR(balls.Gap(), 0.05f, 1e-5);
    if (way == Way::Matrix) {
      scene.physics().SetLayersCollide(8, 8, true);
    } else {
      right.SetLayer(9);
      // The ball's collider sits on its own object, apart from the body's, so both are moved to
      // the new layer.
      PhysicsScene::ShapeObjectOf(right).SetLayer(9);
    }
    scene.Run(0.5f);
    EXPECT_GT(balls.Gap(), 0.15f) << (way == Way::Matrix ? "matrix" : "layer") << ": they push apart";
    if (way == Way::Matrix) {
      scene.physics().SetLayersCollide(8, 8, false);
      // The gap is only a little over 0.15 and this covers about 0.5 in half a second, so the ball
      // ends up on the other side unless something stops it.
      PhysicsScene::BodyOf(right).SetVelocity({-1, 0});
      scene.Run(0.5f);
      EXPECT_LT(balls.Gap(), 0) << "skipping each other again, they pass";
    }
  }
}

struct TunnelCase {
  const char* name;
  int maxSubSteps;
  bool anyPassesThrough;
};

class FastDrop : public testing::TestWithParam<TunnelCase> {};

// A row of small pins closer together than a ball is wide; balls dropped from 15 units up hit it
// at about 17 units per second, 0.34 units per fixed step: more than a ball's diameter.
TEST_P(FastDrop, OntoARowOfSmallPins) {
  const TunnelCase c = GetParam();
  PhysicsScene scene;
  scene.physics().SetMaxSubSteps(c.maxSubSteps);
  // The balls start 0.163 apart but are 0.2 wide; on a layer that touched itself they would shove
  // each other off their columns.
  scene.physics().SetLayersCollide(1, 1, false);
  // The row spans -3 to 3, well beyond the balls, and leaves 0.05 between neighbouring pins.
  for (int i = -20; i <= 20; ++i) scene.Pin({0.15f * i, 0}, 0.05f, 0);
  std::vector<GameObject*> balls;
  // 0.163 is 0.013 more than the pin spacing, so each ball meets the row at a different offset,
  // from dead centre (i = 0) to 0.143 right of a pin (i = 11).
  for (int i = 0; i < 12; ++i) balls.push_back(&scene.Ball({-0.9f + 0.163f * i, 15}, 0.1f, 1));
  int mostSubSteps = 0;
  for (int frame = 0; frame < 150; ++frame) {
    scene.Step();
    // The count changes with speed, so the largest one over the whole drop is kept.
    mostSubSteps = std::max(mostSubSteps, scene.physics().LastSubStepCount());
  }
  const bool anyThrough =
      std::any_of(balls.begin(), balls.end(), [](GameObject* b) { return PhysicsScene::At(*b).y < -0.05f; });
  EXPECT_EQ(anyThrough, c.anyPassesThrough);
  EXPECT_LE(mostSubSteps, c.maxSubSteps);
  if (c.maxSubSteps > 1) {
    // 0.34 / 0.15 is about 2.3, which rounds up to 3 sub-steps.
    EXPECT_GE(mostSubSteps, 3) << "0.34 units per step over a ball radius plus pin radius of 0.15";
  }
}

INSTANTIATE_TEST_SUITE_P(SubSteps, FastDrop,
                         testing::Values(TunnelCase{"SubSteppedNoneGetsThrough", 16, false},
                                         TunnelCase{"WithoutSubStepsSomeTunnel", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Collider2D, RefusesBadGeometryNamingTheColliderAndKeepsTheOld) {
  PhysicsScene scene;
  auto& object = scene.Create("gate");
  auto& circle = *object.AddComponent<engine::CircleCollider2D>(0.3f);
  circle.SetRadius(-1);
  circle.SetMaterial({-0.5f, 0.4f});
  auto& polygon = *scene.Create("wall").AddComponent<engine::PolygonCollider2D>(
      std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}});
  // The edge from (0, 0) to (2, 2) and the one from (2, 0) to (0, 1) meet at (2/3, 2/3).
  polygon.SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 1}});  // a bow tie
  polygon.SetPoints({{0, 0}, {1, 0}});
  scene.physics().SetLayersCollide(40, 1, false);
  EXPECT_FLOAT_EQ(circle.Radius(), 0.3f);
  EXPECT_FLOAT_EQ(circle.Material().bounciness, 0);
  // The refused lists had 4 and 2 points, so a count of 3 means the first triangle is still in
  // place.
  EXPECT_EQ(polygon.Points().size(), 3u);
  const auto errors = scene.log().Errors();
  // One error for each refused call, in call order; the indexes below rely on both, so a wrong
  // count stops the test here.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("CircleCollider2D on 'gate'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("-1"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("bounciness"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("cross"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("at least 3 points"), std::string::npos) << errors[3];
  EXPECT_NE(errors[4].find("40"), std::string::npos) << errors[4];
}

}  // namespace

/*
 * Checks point queries against the physics world: which collider is returned, how layer masks and
 * the trigger switch filter it, and that moved or deactivated objects are seen as they are at the
 * time of the call. These tests query without running a step first.
 */
#include <gtest/gtest.h>

#include "platform/physics2d/PhysicsScene.h"

namespace {

using engine::Collider2D;
using engine::Vector2;
using physics_test::PhysicsScene;

TEST(OverlapPoint, FindsTheColliderUnderAPointHonouringLayersAndTriggers) {
  PhysicsScene scene;
  auto& world = scene.physics();
  const Collider2D* pin = scene.Pin({0, 0}, 0.5f, 0, 2).GetComponent<Collider2D>();
  const Collider2D* gate = scene.Trigger({0, 0}, {3, 0.2f}).GetComponent<Collider2D>();
  const Collider2D* ball = &PhysicsScene::CircleOf(scene.Ball({5, 5}, 0.1f, 4));
  scene.physics().SetGravity({0, 0});

  // The point is 0.42 from the pin's centre, inside its radius of 0.5, but above the gate, which
  // ends at y = 0.1.
  EXPECT_EQ(world.OverlapPoint({0.3f, 0.3f}), pin);
  EXPECT_EQ(world.OverlapPoint({1.2f, 0}), gate);
  EXPECT_EQ(world.OverlapPoint({1.2f, 0}, engine::Physics2DWorld::kAllLayers, false), nullptr)
      << "triggers left out on request";
  EXPECT_EQ(world.OverlapPoint({0.1f, 0}), pin) << "the earliest created of two";
  // The mask has every bit set except bit 2, the pin's layer, so the gate beneath becomes the
  // answer.
  EXPECT_EQ(world.OverlapPoint({0.1f, 0}, ~(1u << 2)), gate) << "layer 2 masked out";
  EXPECT_EQ(world.OverlapPoint({5.05f, 5}), ball);
  EXPECT_EQ(world.OverlapPoint({9, 9}), nullptr);

  std::vector<Collider2D*> found;
  EXPECT_EQ(world.OverlapPointAll({0.1f, 0}, found), 2u);
  EXPECT_EQ(found, (std::vector<Collider2D*>{const_cast<Collider2D*>(pin), const_cast<Collider2D*>(gate)}));
}

TEST(OverlapPoint, FindsColliderOnALayerThatTouchesNothing) {
  PhysicsScene scene;
  // Layer 7 is set to collide with none of the 32 layers, itself included; queries must still find
  // its colliders.
  for (int layer = 0; layer < 32; ++layer) scene.physics().SetLayersCollide(7, layer, false);
  auto& button = scene.Create("button");
  button.SetLayer(7);
  auto* box = button.AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
  EXPECT_EQ(scene.physics().OverlapPoint({0.2f, 0.2f}), box);
  EXPECT_EQ(scene.physics().OverlapPoint({0.2f, 0.2f}, 1u << 7), box);
  EXPECT_TRUE(box->OverlapPoint({0.2f, 0.2f}));
  EXPECT_FALSE(box->OverlapPoint({0.8f, 0.2f}));
}

TEST(OverlapPoint, SeesObjectsWhereTheirTransformsAreNowAndObjectsTakenOutNoMore) {
  PhysicsScene scene;
  scene.physics().SetGravity({0, 0});
  auto& ball = scene.Ball({0, 0}, 0.2f);
  // No step follows the move, so the query itself has to take the new transform into account.
  ball.transform().SetPosition({4, 0, 0});
  EXPECT_EQ(scene.physics().OverlapPoint({4.1f, 0}), &PhysicsScene::CircleOf(ball));
  EXPECT_EQ(scene.physics().OverlapPoint({0, 0}), nullptr);
  ball.SetActive(false);
  EXPECT_EQ(scene.physics().OverlapPoint({4.1f, 0}), nullptr);
}

}  // namespace

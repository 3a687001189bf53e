#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics2d/PhysicsScene.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using physics_test::Heard;
using physics_test::Listener;
using physics_test::PhysicsScene;

enum class Removal { DestroyObject, DisableCollider, DeactivateObject, DisableBody };

void Remove(GameObject& ball, Removal how) {
  switch (how) {
    case Removal::DestroyObject:
      engine::DestroyImmediate(&ball);
      break;
    case Removal::DisableCollider:
      PhysicsScene::CircleOf(ball).SetEnabled(false);
      break;
    case Removal::DeactivateObject:
      ball.SetActive(false);
      break;
    case Removal::DisableBody:
      PhysicsScene::BodyOf(ball).SetEnabled(false);
      break;
  }
}

class WorldListsAfterRemovals : public testing::TestWithParam<Removal> {};

// The world keeps each body and collider in a few lists side by side (what every step reads, and
// what it reads only now and then), filled up again from the back when one leaves. Balls and pins
// leave from inside a notification, some from the middle of the lists, some from the end; every
// one left in the world then still follows its own transform: the pins and a kinematic paddle
// moved by game code, the balls teleported.
TEST_P(WorldListsAfterRemovals, EveryoneLeftFollowsItsOwnTransform) {
  const Removal how = GetParam();
  PhysicsScene scene;
  std::vector<Heard> heard;
  auto& gate = scene.Trigger({0, 0}, {12, 0.2f}, "gate");
  auto& listener = *gate.AddComponent<Listener>(heard, "gate");
  // Made in this order, so that the balls leaving from the middle are filled up by pins.
  std::vector<Ref<GameObject>> balls;
  for (int i = 0; i < 10; ++i) balls.push_back(&scene.Ball({-4.5f + i, 0.3f}));
  auto& paddle = scene.Ball({0, -6}, 0.2f, 0, "paddle");
  PhysicsScene::BodyOf(paddle).SetKinematic(true);
  std::vector<GameObject*> pins;
  for (int i = 0; i < 8; ++i) pins.push_back(&scene.Pin({-3.5f + i, -3}));
  const std::vector<std::size_t> leaving = {0, 3, 4, 9};  // the first, two inside, the last made
  const std::vector<std::size_t> pinsLeaving = {1, 7};
  bool removed = false;
  listener.react = [&](const Heard& h) {
    if (removed || h.kind != "trigger-enter") return;
    removed = true;
    for (std::size_t i : leaving) Remove(*balls[i], how);
    for (std::size_t i : pinsLeaving) engine::DestroyImmediate(pins[i]);
  };
  scene.Run(0.5f);
  ASSERT_TRUE(removed);

  // Game code moves whatever is left, each to a place of its own.
  std::vector<std::pair<GameObject*, Vector2>> pinPlaces;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    if (std::find(pinsLeaving.begin(), pinsLeaving.end(), i) != pinsLeaving.end()) continue;
    const Vector2 to{-3.5f + static_cast<float>(i), -8.f - 0.5f * static_cast<float>(i)};
    pins[i]->transform().SetPosition({to.x, to.y, 0});
    pinPlaces.emplace_back(pins[i], to);
  }
  std::vector<std::pair<engine::Rigidbody2D*, Vector2>> ballPlaces;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    if (!balls[i] || !PhysicsScene::CircleOf(*balls[i]).InSimulation()) continue;
    const Vector2 to{10.f + 2.f * static_cast<float>(i), 20.f};
    balls[i]->transform().SetPosition({to.x, to.y, 0});
    auto& body = PhysicsScene::BodyOf(*balls[i]);
    body.SetVelocity({0, 0});
    ballPlaces.emplace_back(&body, to);
  }
  ASSERT_EQ(ballPlaces.size(), balls.size() - leaving.size());
  paddle.transform().SetPosition({1.25f, -6.5f, 0});
  scene.Step();

  for (const auto& [pin, at] : pinPlaces) {
    EXPECT_EQ(scene.physics().OverlapPoint(at), pin->GetComponent<Collider2D>()) << at.x << ", " << at.y;
  }
  for (const auto& [body, at] : ballPlaces) {
    EXPECT_NEAR(body->Position().x, at.x, 1e-4f);
    EXPECT_NEAR(body->Position().y, at.y, 0.01f) << "teleported, then one frame's fall";
  }
  EXPECT_EQ(PhysicsScene::BodyOf(paddle).Position(), (Vector2{1.25f, -6.5f})) << "the paddle lands where it was sent";
  EXPECT_EQ(scene.physics().ColliderCount(), 1 + pinPlaces.size() + 1 + ballPlaces.size());
}

std::string NameOf(const testing::TestParamInfo<Removal>& info) {
  static const char* const kNames[] = {"DestroyObject", "DisableCollider", "DeactivateObject", "DisableBody"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, WorldListsAfterRemovals,
                         testing::Values(Removal::DestroyObject, Removal::DisableCollider, Removal::DeactivateObject,
                                         Removal::DisableBody),
                         NameOf);

// The world skips looking at its colliders when the only transforms that changed since the last
// step are bodies' own, each changed once. Whatever else game code moved in the same frame is
// still followed: a pin moved with a teleported ball, a pin and a ball under one parent that
// moved, a ball moved twice beside a pin moved once, a pin on the shape of a ball moved without
// its body.
enum class AlsoMoved { PinAndBall, SharedParent, BallTwiceAndPin, ShapeOfABall };

class FollowAfterBodyMoves : public testing::TestWithParam<AlsoMoved> {};

TEST_P(FollowAfterBodyMoves, WhatElseMovedIsFollowedToo) {
  PhysicsScene scene;
  auto& parent = scene.Create("parent");
  auto& pin = scene.Pin({0, 0});
  auto& ball = scene.Ball({3, 0});
  PhysicsScene::BodyOf(ball).SetGravityScale(0);
  if (GetParam() == AlsoMoved::SharedParent) {
    pin.transform().SetParent(&parent.transform());
    ball.transform().SetParent(&parent.transform());
  }
  scene.Step(3);  // settled: the next frame starts from a synced world
  GameObject& shape = PhysicsScene::ShapeObjectOf(ball);
  Vector2 pinAt{0, 2}, shapeAt{3, 0};
  switch (GetParam()) {
    case AlsoMoved::PinAndBall:
      ball.transform().SetPosition({5, 0, 0});
      pin.transform().SetPosition({0, 2, 0});
      shapeAt = {5, 0};
      break;
    case AlsoMoved::SharedParent:
      parent.transform().SetPosition({0, 2, 0});
      shapeAt = {3, 2};
      break;
    case AlsoMoved::BallTwiceAndPin:
      ball.transform().SetPosition({5, 0, 0});
      ball.transform().SetRotation(engine::Quaternion::Euler({0, 0, 30}));
      pin.transform().SetPosition({0, 2, 0});
      shapeAt = {5, 0};
      break;
    case AlsoMoved::ShapeOfABall:
      ball.transform().SetPosition({5, 0, 0});
      shape.transform().SetLocalPosition({0, 1, 0});
      pinAt = {0, 0};
      shapeAt = {5, 1};
      break;
  }
  scene.Step();
  EXPECT_EQ(scene.physics().OverlapPoint(pinAt), pin.GetComponent<Collider2D>());
  EXPECT_EQ(scene.physics().OverlapPoint(shapeAt), &PhysicsScene::CircleOf(ball));
}

// Pins under two rows, made in turn so that the collider list alternates between them, and a
// third row nested under the second: moving one row carries its pins and those below it, and
// leaves the other row's pins in place, whichever sibling the pass looked at just before.
TEST(FollowAfterBodyMoves, PinsFollowTheRowThatMovedAndOnlyThatOne) {
  PhysicsScene scene;
  auto& still = scene.Create("still row");
  auto& moved = scene.Create("moved row");
  auto& nested = scene.Create("nested row");
  nested.transform().SetParent(&moved.transform());
  std::vector<GameObject*> stillPins, movedPins;
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(3 * i);
    GameObject& a = scene.Pin({x, 0});
    a.transform().SetParent(&still.transform());
    stillPins.push_back(&a);
    GameObject& b = scene.Pin({x, 10});
    b.transform().SetParent(&(i % 2 ? nested : moved).transform());
    movedPins.push_back(&b);
  }
  scene.Step(2);
  moved.transform().SetPosition({0, 5, 0});
  scene.Step();
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(3 * i);
    EXPECT_EQ(scene.physics().OverlapPoint({x, 0}), stillPins[i]->GetComponent<Collider2D>()) << "still pin " << i;
    EXPECT_EQ(scene.physics().OverlapPoint({x, 15}), movedPins[i]->GetComponent<Collider2D>()) << "moved pin " << i;
    EXPECT_EQ(scene.physics().OverlapPoint({x, 10}), nullptr) << "moved pin " << i << " left behind";
  }
}

std::string AlsoMovedName(const testing::TestParamInfo<AlsoMoved>& info) {
  static const char* const kNames[] = {"PinAndBall", "SharedParent", "BallTwiceAndPin", "ShapeOfABall"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moves, FollowAfterBodyMoves,
                         testing::Values(AlsoMoved::PinAndBall, AlsoMoved::SharedParent, AlsoMoved::BallTwiceAndPin,
                                         AlsoMoved::ShapeOfABall),
                         AlsoMovedName);

}  // namespace

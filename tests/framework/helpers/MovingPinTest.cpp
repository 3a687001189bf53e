#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/helpers/DynamicObstacle.h"
#include "framework/helpers/RotateAround.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/World.h"

namespace {

using Core::HelperComponents::DynamicObstacle;
using Core::HelperComponents::RotateAround;
using engine::GameObject;
using engine::Vector2;

// Counts the collisions its ball takes part in.
class HitCounter : public engine::Component {
 public:
  void OnCollisionEnter2D(engine::Collision2D&) override { ++hits; }
  int hits = 0;
};

GameObject& Paddle(testing_support::World& world, float degreesPerSecond) {
  GameObject& paddle = world.Create("Paddle");
  paddle.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType2D::Kinematic);
  paddle.AddComponent<engine::BoxCollider2D>(Vector2(2, 0.2f));
  auto* spin = paddle.AddComponent<RotateAround>();
  spin->speed = degreesPerSecond;
  spin->SetUpdateMethod(Core::Enums::UpdateMethod::FixedStep);
  return paddle;
}

GameObject& Ball(testing_support::World& world, Vector2 at) {
  GameObject& ball = world.Create("Ball");
  ball.transform().SetPosition({at.x, at.y, 0});
  ball.AddComponent<engine::Rigidbody2D>();
  ball.AddComponent<engine::CircleCollider2D>(0.1f);
  ball.AddComponent<HitCounter>();
  return ball;
}

// A spinning paddle is a kinematic body carried round by the physics: a ball that meets it is
// struck by a moving surface and flung aside; the same paddle standing still only stops it.
TEST(MovingPin, ASpinningKinematicPaddleFlingsTheBallsItMeets) {
  struct Result {
    float sideways;
    int hits;
    bool belowPaddleInside;  // ever inside the paddle's sweep and below its surface
  };
  auto run = [](float degreesPerSecond) {
    testing_support::World world;
    Paddle(world, degreesPerSecond);
    GameObject& ball = Ball(world, {0.6f, 1.5f});
    Result result{0, 0, false};
    for (int frame = 0; frame < 60; ++frame) {
      world.Step();
      const engine::Vector3 p = ball.transform().Position();
      result.sideways = std::max(result.sideways, std::fabs(ball.GetComponent<engine::Rigidbody2D>()->Velocity().x));
      if (std::hypot(p.x, p.y) < 0.15f) result.belowPaddleInside = true;  // would be inside the hub
    }
    result.hits = ball.GetComponent<HitCounter>()->hits;
    return result;
  };
  const Result still = run(0);
  const Result spinning = run(540);  // counter-clockwise: the right arm sweeps up into the ball
  EXPECT_GE(still.hits, 1);
  EXPECT_GE(spinning.hits, 1);
  EXPECT_LT(still.sideways, 0.5f);
  EXPECT_GT(spinning.sideways, 2.f) << "struck sideways by the turning arm";
  EXPECT_FALSE(spinning.belowPaddleInside) << "no ball passes through the paddle";
}

// A sliding kinematic pin pushes a resting ball along: the pin travels, it is not teleported.
TEST(MovingPin, ASlidingKinematicPinPushesABall) {
  testing_support::World world;
  world.engine().physics2d().SetGravity({0, 0});
  GameObject& pin = world.Create("Pin");
  pin.transform().SetPosition({0, 0, 0});
  pin.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType2D::Kinematic);
  pin.AddComponent<engine::CircleCollider2D>(0.1f);
  auto* slide = pin.AddComponent<DynamicObstacle>();
  slide->movementDistance = 2;
  slide->movementSpeed = 2;
  GameObject& ball = Ball(world, {-0.5f, 0});
  world.Step(60);
  EXPECT_GE(ball.GetComponent<HitCounter>()->hits, 1);
  EXPECT_LT(ball.transform().Position().x, -0.6f) << "pushed out of the pin's way";
}

}  // namespace

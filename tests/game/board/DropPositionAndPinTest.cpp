/*
 * Builds small boards from JSON, steps them frame by frame and checks how a drop point and a pin
 * move, punch and flash. The helpers splice extra authored fields into a template; the tests then
 * read back transforms, sprite alpha, tween counts and the log. A drop point hears ball drops
 * through the hub, so the tests that raise OnBallDropped add a hub before building it. The pin is
 * hit both by a falling ball and by direct calls of its collision handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BoardTestWorld.h"
#include "game/board/BallDropPosition.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/PinObject.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using board_test::BoardWorld;
using engine::GameObject;
using engine::Vector3;

namespace {

struct TimeScale {  // the clock is the engine's, for every world: put the scale back
  explicit TimeScale(float scale) { engine::Time::SetScale(scale); }
  ~TimeScale() { engine::Time::SetScale(1); }
};

// A drop point at (1, 4, 0.5) with a punch target under it; `fields` are its authored fields.
GameObject& BuildDropPoint(BoardWorld& board, const std::string& fields) {
  // The text lands straight after the type inside the component, so `fields` has to be empty or
  // begin with a comma.
  return board.Build("DropPoint", R"({"objects": [{"id": "drop", "name": "DropPoint", "position": [1, 4, 0.5],
      "components": [{"type": "BallDropPosition")" + fields + R"(}],
      "children": [{"id": "arrow", "name": "Arrow"}]}]})");
}

TEST(DropPosition, SweepsAroundWhereItStoodOnTheGameClock) {
  struct Case {
    const char* fields;
    float range, speed;
  };
  const Case cases[] = {
      {"", 1, 1},
      {R"(, "movementRange": 2, "speed": 3)", 2, 3},
      {R"(, "movementRange": 0.5, "speed": -8)", 0.5f, -8},
  };
  for (const Case& c : cases) {
    BoardWorld board;
    GameObject& drop = BuildDropPoint(board, c.fields);
    for (int frame = 0; frame < 90; ++frame) {
      board.world.Step();
      // The clock is read after the frame, so the formula needs no assumed frame length. With
      // range 2 and speed 3 at t = 0.5, x is 1 + 2 * sin(1.5), about 2.995; a negative speed
      // mirrors the sweep.
      const float t = static_cast<float>(engine::Time::Clock());
      const Vector3 at = drop.transform().Position();
      ASSERT_NEAR(at.x, 1 + c.range * std::sin(t * c.speed), 1e-5f) << c.fields << " at " << t;
      ASSERT_EQ(at.y, 4.f);
      ASSERT_EQ(at.z, 0.5f);
    }
    // Lives until the end of the loop body, so the next case's board runs on an unpaused clock
    // again.
    TimeScale paused(0);
    const float held = drop.transform().Position().x;
    board.world.Step(5);
    EXPECT_EQ(drop.transform().Position().x, held) << c.fields << ": a paused game holds the sweep";
  }
}

TEST(DropPosition, PunchesOnceAtATimeWhenABallIsTaken) {
  BoardWorld board;
  NoTemplateActionManager& hub = board.AddHub();
  GameObject& drop = BuildDropPoint(board, R"(, "objectToPunch": {"object": "arrow"})");
  GameObject& arrow = drop.transform().Child(0).gameObject();
  auto& position = *drop.GetComponent<BallDropPosition>();
  const engine::TweenRunner& tweens = board.world.engine().tweens();
  board.world.Step();

  // No frame passes between the two drops, so the first punch is still running when the second
  // arrives.
  hub.OnBallDropped.Raise(4);
  hub.OnBallDropped.Raise(3);
  EXPECT_TRUE(position.IsPunching());
  EXPECT_EQ(tweens.LiveCount(), 1u) << "a drop during the punch starts no other";
  float biggest = 1;
  // At 60 frames a second this is 0.25 s, while a punch of 0.2 s takes 12 frames: its peak and its
  // end both fall inside the loop.
  for (int frame = 0; frame < 15; ++frame) {
    board.world.Step();
    biggest = std::max(biggest, arrow.transform().LocalScale().x);
  }
  EXPECT_GT(biggest, 1.05f);
  EXPECT_LE(biggest, 1.3f + 1e-4f) << "a punch of 0.3";
  EXPECT_FALSE(position.IsPunching()) << "done after 0.2 s";
  EXPECT_EQ(arrow.transform().LocalScale(), Vector3(1, 1, 1));

  hub.OnBallDropped.Raise(2);
  EXPECT_TRUE(position.IsPunching()) << "the next drop punches again";
}

TEST(DropPosition, WithoutAPunchTargetOrOnceDestroyedItDoesNothing) {
  BoardWorld board;
  NoTemplateActionManager& hub = board.AddHub();
  GameObject& drop = BuildDropPoint(board, "");
  board.world.Step();
  // The handler is registered even without a target, so the drop raised next does reach the
  // component and has to be ignored there.
  EXPECT_EQ(hub.OnBallDropped.Count(), 1u);
  hub.OnBallDropped.Raise(1);
  EXPECT_FALSE(drop.GetComponent<BallDropPosition>()->IsPunching());
  EXPECT_EQ(board.world.engine().tweens().LiveCount(), 0u);

  engine::Destroy(&drop);  // its board is replaced
  board.world.Step();
  EXPECT_EQ(hub.OnBallDropped.Count(), 0u);
  hub.OnBallDropped.Raise(0);
  EXPECT_TRUE(board.world.log().Errors().empty());
}

// A pin at the origin with a bumper under it and a sprite at alpha 0.8.
GameObject& BuildPin(BoardWorld& board, const std::string& fields = "") {
  // An alpha other than 1 lets the tests tell a return to the sprite's own alpha from a reset to
  // opaque. As for the drop point, `fields` is empty or starts with a comma.
  return board.Build("Pin", R"({"objects": [{"id": "pin", "name": "Pin", "components": [
      {"type": "CircleCollider2D", "radius": 0.1},
      {"type": "PinObject", "bumperObj": {"object": "bumper"})" + fields + R"(}],
      "children": [{"id": "bumper", "name": "Bumper", "components": [
        {"type": "SpriteRenderer", "color": [1, 1, 1, 0.8]}]}]}]})");
}

TEST(Pin, ABallHittingItBouncesTheBumperAndFlashesTheSprite) {
  struct Case {
    const char* fields;
    float bounceTimer;
  };
  const Case cases[] = {{"", 0.2f}, {R"(, "bounceTimer": 0.5)", 0.5f}};
  for (const Case& c : cases) {
    BoardWorld board;
    GameObject& pin = BuildPin(board, c.fields);
    GameObject& bumper = pin.transform().Child(0).gameObject();
    const auto& sprite = *bumper.GetComponent<engine::SpriteRenderer>();
    const auto& bouncer = *pin.GetComponent<PinObject>();
    // A ball dropped just off the pin's top, so it glances off and falls away.
    GameObject& ball = board.world.Create("ball");
    // Both circles have radius 0.1, so an offset of 0.12 still hits: they touch when the ball's
    // centre is at y = 0.16, since 0.12² + 0.16² = 0.2².
    ball.transform().SetPosition({0.12f, 1, 0});
    ball.AddComponent<engine::Rigidbody2D>();
    board.world.Create("shape", &ball).AddComponent<engine::CircleCollider2D>(0.1f);

    // One counter serves both loops: 120 frames for the fall, then 240 for fall and bounce
    // together, so a bounce that does not start or end fails the test instead of hanging it.
    int frames = 0;
    while (!bouncer.IsBouncing() && frames++ < 120) board.world.Step();
    ASSERT_TRUE(bouncer.IsBouncing()) << c.fields << ": the ball never hit the pin";
    const double hit = engine::Time::Clock();
    float biggest = 1, faintest = 1;
    while (bouncer.IsBouncing() && frames++ < 240) {
      board.world.Step();
      biggest = std::max(biggest, bumper.transform().LocalScale().x);
      faintest = std::min(faintest, sprite.Alpha());
    }
    // Both times are read after a step, so the bounce may end up to one frame late: a timer of 0.2
    // s gives 0.2 to about 0.217 s.
    const double lasted = engine::Time::Clock() - hit;
    EXPECT_GE(lasted, c.bounceTimer - 1e-4) << c.fields;
    EXPECT_LT(lasted, c.bounceTimer + 1.f / 60 + 1e-4) << c.fields;
    EXPECT_GT(biggest, 1.02f) << c.fields;
    EXPECT_LE(biggest, 1.2f + 1e-4f) << c.fields << ": a punch of 0.2";
    // The flash is sampled once a frame and its lowest point can fall between two samples, hence
    // the wider tolerance.
    EXPECT_NEAR(faintest, 0.1f, 0.02f) << c.fields;
    EXPECT_EQ(bumper.transform().LocalScale(), Vector3(1, 1, 1)) << c.fields;
    EXPECT_EQ(sprite.Alpha(), 0.8f) << c.fields << ": back to its own alpha";
  }
}

TEST(Pin, CollisionsDuringABounceAreIgnored) {
  BoardWorld board;
  GameObject& pin = BuildPin(board);
  auto& bouncer = *pin.GetComponent<PinObject>();
  const engine::TweenRunner& tweens = board.world.engine().tweens();
  board.world.Step();
  engine::Collision2D hit(nullptr, nullptr, nullptr, nullptr, {0, -3});

  bouncer.OnCollisionEnter2D(hit);
  bouncer.OnCollisionEnter2D(hit);
  EXPECT_EQ(tweens.LiveCount(), 2u) << "one punch and one flash";
  // A hit at 0.1 s must not restart the bounce. With the default timer of 0.2 s the first bounce
  // is over at 0.22 s, where a restarted one would still run until 0.3 s.
  board.Run(0.1f);
  bouncer.OnCollisionEnter2D(hit);
  EXPECT_EQ(tweens.LiveCount(), 2u);
  board.Run(0.12f);
  EXPECT_FALSE(bouncer.IsBouncing());
  EXPECT_EQ(tweens.LiveCount(), 0u);
  bouncer.OnCollisionEnter2D(hit);
  EXPECT_EQ(tweens.LiveCount(), 2u) << "the next hit bounces again";
}

TEST(Pin, WithoutABumperItWarnsOnceAndNeverBounces) {
  BoardWorld board;
  GameObject& pin = board.Build("BarePin", R"({"objects": [{"name": "BarePin", "components": [
      {"type": "CircleCollider2D", "radius": 0.1}, {"type": "PinObject"}]}]})");
  board.world.Step();
  engine::Collision2D hit(nullptr, nullptr, nullptr, nullptr, {0, -3});
  pin.GetComponent<PinObject>()->OnCollisionEnter2D(hit);
  pin.GetComponent<PinObject>()->OnCollisionEnter2D(hit);
  EXPECT_FALSE(pin.GetComponent<PinObject>()->IsBouncing());
  EXPECT_EQ(board.world.log().Warnings(),
            std::vector<std::string>{"PinObject on 'BarePin' has no bumperObj: it does not bounce"});
}

}  // namespace

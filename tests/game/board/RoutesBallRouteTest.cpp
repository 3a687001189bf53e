/*
 * Sends balls through a trigger strip and checks which of them travel the route, vanish or fall
 * through, and what that does to the ball supply. The fixture writes the templates, then creates
 * the hub, the supply on the board and the route beneath it, and runs one frame to start them.
 * Tests spawn a ball from the pool just above the strip, step until the route has taken it, and
 * step on for the travel time.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/board/BallRoute.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/RoutesAndBoardsWorld.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

using engine::GameObject;
using engine::Vector3;
using routes_test::GameAssetWorld;

namespace {

// A ball of each tag: a body and a circle collider on the root.
std::string BallJson(const std::string& name, const std::string& tag) {
  return R"({"objects": [{"name": ")" + name + R"(", "tag": ")" + tag + R"(",
    "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.1}]}]})";
}

// A trigger strip at y = -3 (y -3.5 to -2.5) whose route runs right to (3, -3), then up to (3, 3).
constexpr const char* kRoute = R"({"objects": [
  {"id": "route", "name": "Route", "position": [0, -3],
   "components": [
     {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 1]},
     {"type": "BallRoute", "moveTime": 1, "path": [{"object": "right"}, {"object": "top"}]}],
   "children": [{"id": "right", "name": "Right", "position": [3, 0]},
                {"id": "top", "name": "Top", "position": [3, 6]}]}]})";

// The route's moveTime is 1 s, so a full trip takes this many frames.
constexpr int kFramesPerSecond = 60;

class BallRouteTest : public ::testing::Test {
 protected:
  BallRouteTest() {
    w.WriteTemplate("Ball", BallJson("Ball", "Ball"));
    w.WriteTemplate("BonusBall", BallJson("BonusBall", "BonusBall"));
    w.WriteTemplate("Plain", BallJson("Plain", "Untagged"));
    w.WriteTemplate("Route", kRoute);
    w.world.Create("hub").AddComponent<NoTemplateActionManager>();
    supply = board.AddComponent<BoardBallController>();
    // Built under the board because the route looks for its supply on itself or above; the last
    // test shows what happens without one.
    route = &w.Build("Route", &board);
    w.world.Step();  // start-ups: a full supply of 2, the waypoints taken
  }

  // As the spawner does it: a ball back from the route was left kinematic with its collider off.
  GameObject& DropAt(const char* kind, Vector3 at) {
    GameObject& ball = w.world.engine().pool().Spawn(w.Template(kind), at, {});
    ball.GetComponent<engine::Rigidbody2D>()->SetKinematic(false);
    ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    return ball;
  }
  // With radius 0.1 the ball's lower edge starts at -2.3, clear of the strip's top at -2.5, so it
  // falls in rather than starting inside.
  GameObject& DropAboveRoute(const char* kind) { return DropAt(kind, {0, -2.2f, 0}); }
  // Steps until the ball has been taken off the board (made kinematic); the frames it took.
  int StepUntilOnRoute(GameObject& ball) {
    for (int frame = 1; frame <= kFramesPerSecond; ++frame) {
      w.world.Step();
      if (ball.GetComponent<engine::Rigidbody2D>()->IsKinematic()) return frame;
    }
    // This failure does not stop the test, so callers carry on with a frame count of 0.
    ADD_FAILURE() << "the ball never reached the route";
    return 0;
  }

  GameAssetWorld w;
  GameObject& board = w.world.Create("BoardController");
  BoardBallController* supply = nullptr;
  GameObject* route = nullptr;
};

TEST_F(BallRouteTest, ANormalBallTravelsTheRouteForMoveTimeThenRejoinsTheSupplyNeverAboveFull) {
  struct Case {
    int inHandBefore;
    int inHandAfter;
  };
  // Both cases share one supply: the first ends with 2 in hand, which is where the second starts.
  // A return at 2 of 2 has to leave the count at 2.
  for (const Case c : {Case{1, 2}, Case{2, 2}}) {
    SCOPED_TRACE("in hand before: " + std::to_string(c.inHandBefore));
    while (supply->CurrentBallCount() > c.inHandBefore) supply->BallDropped();
    GameObject& ball = DropAboveRoute("Ball");
    StepUntilOnRoute(ball);
    EXPECT_FALSE(ball.GetComponent<engine::CircleCollider2D>()->Enabled()) << "out of play: no contacts";

    // A ball put straight onto the first point would already be at x = 3, outside the range
    // checked below.
    w.world.Step(5);
    const Vector3 early = ball.transform().Position();
    EXPECT_TRUE(early.x > 0.1f && early.x < 2.9f && early.y < -2.4f && early.y > -3.1f)
        << "it sets off from where it entered towards the first point, not from the point itself: " << early.x
        << ", " << early.y;
    // 5 + 53 = 58 frames on the route, just short of the 60 it needs; the 3 steps further down
    // make it 61, just past the end.
    w.world.Step(kFramesPerSecond - 7);
    EXPECT_TRUE(ball.ActiveSelf()) << "still travelling just before moveTime";
    EXPECT_EQ(supply->CurrentBallCount(), c.inHandBefore);
    w.world.Step(3);
    EXPECT_FALSE(ball.ActiveSelf()) << "back in the pool";
    EXPECT_EQ(ball.transform().Position(), Vector3(3, 3, 0)) << "it arrived at the route's last point";
    EXPECT_EQ(supply->CurrentBallCount(), c.inHandAfter);
    // Still 1 in the second case, which shows that the ball was reused and no second one was made.
    EXPECT_EQ(w.world.engine().pool().IdleCount(w.Template("Ball")), 1u);
  }
}

TEST_F(BallRouteTest, PathPointsAreTakenOnceBeforeTheFirstFrame) {
  // Moves the last waypoint after the fixture's start-up frame. The ball still ends at (3, 3), so
  // later moves of a point do not change the path.
  route->transform().Child(1).SetPosition({-5, 9, 0});
  GameObject& ball = DropAboveRoute("Ball");
  StepUntilOnRoute(ball);
  w.world.Step(kFramesPerSecond + 1);
  EXPECT_EQ(ball.transform().Position(), Vector3(3, 3, 0));
}

TEST_F(BallRouteTest, WhatEntersDecidesByTag) {
  struct Case {
    const char* kind;
    bool vanishesAtOnce;
  };
  for (const Case c : {Case{"BonusBall", true}, Case{"Plain", false}}) {
    SCOPED_TRACE(c.kind);
    GameObject& ball = DropAboveRoute(c.kind);
    // Ends when the ball is gone, or when its centre is below -3.6, one radius under the strip's
    // lower edge, so that a ball falling through has left the strip completely. The frame limit
    // keeps the loop finite.
    int frames = 0;
    while (ball.ActiveSelf() && ball.transform().Position().y > -3.6f && ++frames < kFramesPerSecond) w.world.Step();
    EXPECT_EQ(!ball.ActiveSelf(), c.vanishesAtOnce);
    if (c.vanishesAtOnce) {
      EXPECT_GT(ball.transform().Position().y, -3.5f) << "gone while inside the strip, not after crossing it";
    }
    EXPECT_FALSE(ball.GetComponent<engine::Rigidbody2D>()->IsKinematic());
    EXPECT_TRUE(ball.GetComponent<engine::CircleCollider2D>()->Enabled());
    EXPECT_EQ(w.world.engine().tweens().LiveCount(), 0u) << "nothing travels the route";
    EXPECT_EQ(supply->CurrentBallCount(), 2);
    // The untagged ball is still in play after crossing the strip, so the test returns it to the
    // pool itself.
    if (ball.ActiveSelf()) w.world.engine().pool().Despawn(ball);
  }
}

TEST_F(BallRouteTest, ABallOnTheRouteStillComesBackWhenTheRouteIsDestroyed) {
  // Brings the supply from 2 to 1, so the 2 expected at the end proves that the ball was counted
  // back in. The end of a trip therefore must not depend on the route object being alive.
  supply->BallDropped();
  GameObject& ball = DropAboveRoute("Ball");
  StepUntilOnRoute(ball);
  engine::Destroy(route);  // its board was replaced while the ball travelled
  w.world.Step(kFramesPerSecond + 1);
  EXPECT_FALSE(ball.ActiveSelf());
  EXPECT_EQ(supply->CurrentBallCount(), 2);
}

TEST_F(BallRouteTest, ARouteWithoutASupplyAboveItWarnsAndStillReturnsBallsToThePool) {
  GameObject& loose = w.Build("Route");
  // Placed well away from the fixture's own route, whose strip spans x from -2 to 2, so the two
  // cannot catch each other's balls. The move comes before the Step in which the waypoints are
  // taken.
  loose.transform().SetPosition({20, -3, 0});
  w.world.Step();
  EXPECT_EQ(w.world.log().Warnings(),
            (std::vector<std::string>{
                "BallRoute on 'Route' found no BoardBallController on itself or above; returned balls will not "
                "rejoin the supply"}));
  GameObject& ball = DropAt("Ball", {20, -2.2f, 0});
  StepUntilOnRoute(ball);
  w.world.Step(kFramesPerSecond + 1);
  EXPECT_FALSE(ball.ActiveSelf());
}

}  // namespace

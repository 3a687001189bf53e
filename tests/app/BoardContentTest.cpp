// The shipped boards as the main scene shows them: each put in place by the real board switcher
// and framed by the real camera position setter, then checked for what play relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/MainSceneFixture.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallDropPosition.h"
#include "game/board/BallMultiplier.h"
#include "game/board/BallRoute.h"
#include "game/board/BallSpawner.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/board/PinObject.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr int kBoardCount = 5;
constexpr int kBallLayer = 8;
constexpr float kVerticalFovDegrees = 60;
constexpr float kTopBarFraction = 150.f / 1920.f;     // the canvas's top bar, of the screen's height
constexpr float kBottomBarFraction = 250.f / 1920.f;  // the upgrade buttons along the bottom, with a margin

struct Box {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  void Add(float x, float y, float halfWidth, float halfHeight) {
    left = std::min(left, x - halfWidth);
    right = std::max(right, x + halfWidth);
    bottom = std::min(bottom, y - halfHeight);
    top = std::max(top, y + halfHeight);
  }
};

// What one board holds, once it is the board on show.
struct BoardFacts {
  int pins = 0;
  int gates = 0;
  std::vector<float> catcherValues;  // left to right
  std::vector<const BallRoute*> routes;
  engine::Vector3 dropPoint;
  float lowestPinY = 0;
  float highestPinY = 0;
  Box solids;  // every collider that is not a trigger
  Box everything;
};

class BoardContentTest : public scene_testing::MainScene {
 protected:
  // Stores the level, lets the switcher put that board in place and the camera get there.
  engine::GameObject& ShowBoard(int level) {
    engine::Prefs::SetInt("Board", level);
    session().boards()->UpdateReruzuBoardLevel();
    RunSeconds(0.7);
    return *session().boards()->CurrentlyActiveBoard();
  }

  static BoardFacts FactsOf(engine::GameObject& board) {
    BoardFacts facts;
    facts.pins = static_cast<int>(board.GetComponentsInChildren<PinObject>().size());
    facts.gates = static_cast<int>(board.GetComponentsInChildren<BallMultiplier>().size());
    std::vector<BallCatcher*> catchers = board.GetComponentsInChildren<BallCatcher>();
    std::sort(catchers.begin(), catchers.end(),
              [](auto* a, auto* b) { return a->transform().Position().x < b->transform().Position().x; });
    for (const BallCatcher* c : catchers) facts.catcherValues.push_back(c->CurrentMoneyAmount());
    for (const BallRoute* r : board.GetComponentsInChildren<BallRoute>()) facts.routes.push_back(r);
    facts.dropPoint = board.GetComponentInChildren<BallDropPosition>()->transform().Position();
    facts.lowestPinY = 1e9f;
    facts.highestPinY = -1e9f;
    for (const PinObject* pin : board.GetComponentsInChildren<PinObject>()) {
      facts.lowestPinY = std::min(facts.lowestPinY, pin->transform().Position().y);
      facts.highestPinY = std::max(facts.highestPinY, pin->transform().Position().y);
    }
    for (engine::BoxCollider2D* box : board.GetComponentsInChildren<engine::BoxCollider2D>()) {
      const engine::Vector3 at = box->transform().Position();
      const engine::Vector2 half = box->Size() * 0.5f;
      facts.everything.Add(at.x, at.y, half.x, half.y);
      if (!box->IsTrigger()) facts.solids.Add(at.x, at.y, half.x, half.y);
    }
    for (engine::CircleCollider2D* circle : board.GetComponentsInChildren<engine::CircleCollider2D>()) {
      const engine::Vector3 at = circle->transform().Position();
      facts.everything.Add(at.x, at.y, circle->Radius(), circle->Radius());
    }
    return facts;
  }

  engine::Vector3 CameraPosition() {
    return session().engine().scene().FindObject("Main Camera")->transform().Position();
  }
};

TEST_F(BoardContentTest, BoardsGrowAndEachIsPlayableAndFitsThePortraitView) {
  StartSession();
  RunSeconds(0.2);
  ASSERT_EQ(session().boards()->BoardCount(), static_cast<std::size_t>(kBoardCount));
  const float tanHalf = std::tan(kVerticalFovDegrees * 0.5f * std::numbers::pi_v<float> / 180.f);
  const float aspect = float(engine::Screen::Width()) / float(engine::Screen::Height());

  BoardFacts previous;
  float previousDistance = 0;
  for (int level = 1; level <= kBoardCount; ++level) {
    SCOPED_TRACE("board " + std::to_string(level));
    engine::GameObject& board = ShowBoard(level);
    const BoardFacts facts = FactsOf(board);

    // Larger from board to board: more pins, never fewer catchers, gates from the second board on.
    if (level > 1) {
      EXPECT_GT(facts.pins, previous.pins);
      EXPECT_GE(facts.catcherValues.size(), previous.catcherValues.size());
      EXPECT_GE(facts.gates, 1);
      EXPECT_GE(facts.gates, previous.gates);
    }
    // Catchers reward the outer ones: values never fall from the centre outwards, and the
    // row is symmetric.
    const std::vector<float>& values = facts.catcherValues;
    ASSERT_GE(values.size(), 3u);
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n / 2; ++i) {
      EXPECT_EQ(values[i], values[n - 1 - i]);
      EXPECT_GE(values[i], values[i + 1]);
    }
    EXPECT_GT(values.front(), values[n / 2]);
    // The drop point sits above every pin; there is a return route on each side, whose path ends
    // above the drop point; walls stand beside the pins and a floor lies under everything.
    EXPECT_GT(facts.dropPoint.y, facts.highestPinY);
    ASSERT_EQ(facts.routes.size(), 2u);
    int left = 0, right = 0;
    for (const BallRoute* route : facts.routes) {
      ASSERT_GE(route->ReturnPath().size(), 2u);
      ASSERT_TRUE(route->ReturnPath().back());
      EXPECT_GT(route->ReturnPath().back()->transform().Position().y, facts.dropPoint.y);
      (route->transform().Position().x < board.transform().Position().x ? left : right) += 1;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_LT(facts.solids.bottom, facts.lowestPinY - 1.f);
    EXPECT_GT(facts.solids.top, facts.dropPoint.y);

    // The camera moved to this board's distance and the whole board is in view, between the top
    // bar and the upgrade buttons.
    const engine::Vector3 camera = CameraPosition();
    const float distance = -camera.z;
    EXPECT_GT(distance, previousDistance);
    const float halfHeight = distance * tanHalf;
    const float halfWidth = halfHeight * aspect;
    EXPECT_LE(facts.everything.right - camera.x, halfWidth);
    EXPECT_GE(facts.everything.left - camera.x, -halfWidth);
    EXPECT_LE(facts.everything.top - camera.y, halfHeight * (1 - 2 * kTopBarFraction));
    EXPECT_GE(facts.everything.bottom - camera.y, -halfHeight * (1 - 2 * kBottomBarFraction));

    previous = facts;
    previousDistance = distance;
  }
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// On every board the money a catch earns flies round the pins to the money counter: seen from
// the camera, no money object is ever in front of the pin field, and the flight ends by the
// counter at the top.
// The drop point dwells at the turning points of its sweep, so many balls leave from exactly
// there: a ball from either turning point falls through the pins and comes home, on every board
// (over the centre of a pin it would land dead on top and stay balanced there).
TEST_F(BoardContentTest, BallsFromTheTurningPointsOfTheSweepComeHome) {
  StartSession(GameSession::Entry::Main);
  session().RunFrames(2);
  BoardBallController& supply = *session().supply();
  auto* spawner = supply.GetComponent<BallSpawner>();
  for (int level = 1; level <= kBoardCount; ++level) {
    engine::GameObject& board = ShowBoard(level);
    auto* drop = board.GetComponentInChildren<BallDropPosition>();
    ASSERT_NE(drop, nullptr);
    for (float side : {-1.f, 1.f}) {
      SCOPED_TRACE("board " + std::to_string(level) + (side < 0 ? ", left" : ", right") + " turning point");
      ASSERT_EQ(supply.CurrentBallCount(), supply.totalBallCount());
      const engine::Vector3 turn = drop->SweepCentre() + engine::Vector3{side * drop->MovementRange(), 0, 0};
      drop->transform().SetPosition(turn);
      spawner->CreateBall();
      // The ball leaves at rest (a pooled ball keeps the speed it last had).
      for (engine::Rigidbody2D* body : session().engine().scene().FindComponents<engine::Rigidbody2D>())
        if (body->gameObject().transform().Position() == turn) body->SetVelocity({0, 0});
      EXPECT_TRUE(RunUntil([&] { return supply.CurrentBallCount() == supply.totalBallCount(); }, 20))
          << "the ball never came home";
    }
  }
}

TEST_F(BoardContentTest, MoneyFliesRoundThePinsToTheCounterOnEveryBoard) {
  StartSession();
  RunSeconds(0.2);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  for (int level = 1; level <= kBoardCount; ++level) {
    SCOPED_TRACE("board " + std::to_string(level));
    engine::GameObject& board = ShowBoard(level);
    RunSeconds(0.8);  // the outgoing board and its money gone
    const BoardFacts facts = FactsOf(board);
    float fieldLeft = -1e9f, fieldRight = 1e9f;  // between the walls' inner faces
    for (engine::BoxCollider2D* box : board.GetComponentsInChildren<engine::BoxCollider2D>()) {
      const std::string& name = box->gameObject().Name();
      const float x = box->transform().Position().x, half = box->Size().x / 2;
      if (name == "Wall Left") fieldLeft = x + half;
      if (name == "Wall Right") fieldRight = x - half;
    }
    ASSERT_LT(fieldLeft, fieldRight);

    session().hub()->EarnMoney(3);  // three objects take off
    int seen = 0;
    float highest = -1e9f;
    for (int frame = 0; frame < 90; ++frame) {
      session().Frame();
      for (engine::SpriteRenderer* sprite : session().engine().scene().FindComponents<engine::SpriteRenderer>()) {
        const std::string& name = sprite->gameObject().Name();
        if ((name != "Money Coin" && name != "Money Note") || !sprite->gameObject().ActiveInHierarchy()) continue;
        ++seen;
        // Where it is seen on the board's plane.
        const engine::Vector3 screen = camera->WorldToScreenPoint(sprite->transform().Position());
        const engine::Vector3 onBoard = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().Position().z});
        highest = std::max(highest, screen.y);
        const bool overPins = onBoard.x > fieldLeft && onBoard.x < fieldRight && onBoard.y > facts.lowestPinY - 0.1f &&
                              onBoard.y < facts.highestPinY + 0.1f;
        EXPECT_FALSE(overPins) << name << " seen over the pins at (" << onBoard.x << ", " << onBoard.y << ")";
      }
    }
    EXPECT_GT(seen, 60) << "the money flew";
    EXPECT_GT(highest, engine::Screen::Height() * 0.9f) << "and reached the counter in the top bar";
  }
}

TEST_F(BoardContentTest, BallsAreRoundBodiesThatTouchPinsButNeverEachOther) {
  StartSession();
  EXPECT_FALSE(session().engine().physics2d().LayersCollide(kBallLayer, kBallLayer));
  EXPECT_TRUE(session().engine().physics2d().LayersCollide(kBallLayer, 0));

  struct Case {
    const char* name;
    const char* tag;
  };
  for (const Case& c : {Case{"Ball", "Ball"}, Case{"BonusBall", "BonusBall"}}) {
    SCOPED_TRACE(c.name);
    const engine::Template* ball = session().assets().LoadTemplate(c.name);
    ASSERT_NE(ball, nullptr);
    engine::GameObject& made = ball->Instantiate(session().engine().scene(), {50, 50, 0}, {});
    EXPECT_NE(made.GetComponent<engine::Rigidbody2D>(), nullptr) << "the body is on the root";
    EXPECT_EQ(made.Layer(), kBallLayer);
    const auto* shape = made.GetComponentInChildren<engine::CircleCollider2D>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->gameObject().Tag(), c.tag);
    EXPECT_EQ(shape->gameObject().Layer(), kBallLayer);
    EXPECT_NEAR(shape->Radius(), 0.12f, 0.02f);
  }
}

}  // namespace

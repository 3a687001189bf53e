/*
 * Checks how balls enter play: bursts from taps, single balls, free bonus balls and showers, with
 * the pool, colours and drop point behind them. Most tests build a SupplyBoard, act through the
 * spawner, the hub or the touch input, step the world and compare two records. One is the
 * journal's OnBallDropped values, the supply left after a drop; the other is the number of tagged
 * balls in the scene. Free balls and showers appear in the second record but not in the first,
 * since they leave the supply alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BoardTestWorld.h"
#include "game/board/BallDropPosition.h"
#include "game/board/BallSpawner.h"
#include "game/board/BoardBallController.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using board_test::BoardWorld;
using board_test::HeardList;
using board_test::HubJournal;
using engine::GameObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The board controller of the main scene, with the hub, the touch controller and a journal of
// the hub's actions; the supply is started and brought down to `inHand` balls, and the journal
// cleared, before the test acts.
struct SupplyBoard {
  // The stored total is written and the hub, journal and touch controller are added before the
  // board controller, so all are there when the step starts it. The loop then takes balls out one
  // at a time: total 24 with inHand 2 makes 22 calls, and equal values make none. inHand must not
  // be below what the supply can reach, or the loop would not end.
  explicit SupplyBoard(int total, int inHand, std::string_view bonusBall = board_test::kMeshBonusBallTemplate) {
    engine::Prefs::SetInt("total_ball_key", total);
    hub = &board.AddHub();
    board.world.Create("journal").AddComponent<HubJournal>(heard);
    board.world.Create("input").AddComponent<engine::TouchController>();
    controller = &board.AddBoardController(bonusBall);
    supply = controller->GetComponent<BoardBallController>();
    spawner = controller->GetComponent<BallSpawner>();
    board.world.Step();  // start-up: the full supply is announced at the end of the frame
    while (supply->CurrentBallCount() > inHand) supply->BallDropped();
    heard.clear();
  }
  std::vector<float> Drops() const { return HubJournal::ValuesOf(heard, "OnBallDropped"); }
  std::vector<double> DropClocks() const {
    std::vector<double> clocks;
    for (const auto& h : heard)
      if (h.action == "OnBallDropped") clocks.push_back(h.clock);
    return clocks;
  }
  engine::TouchInput& touch() { return board.world.engine().touch(); }

  HeardList heard;  // before the world: teardown may still reach the journal
  BoardWorld board;
  NoTemplateActionManager* hub = nullptr;
  GameObject* controller = nullptr;
  BoardBallController* supply = nullptr;
  BallSpawner* spawner = nullptr;
};

// The tags are found on a shape below the ball's root, while the Rigidbody2D and the position to
// check belong to the root. The shape passed in must have a parent.
GameObject& RootOf(GameObject& shape) { return *shape.ParentObject(); }

TEST(BallBurst, SizeAndPacingFollowTheSupplyAtEveryStep) {
  struct Case {
    const char* what;
    int total, inHand;
    float regainAfter;  // seconds after the tap at which one ball comes back; < 0: none
    std::vector<float> drops;
  };
  // A burst has ceiling(total / 10) steps about 0.1 s apart: 10 gives one, 11 two, 24 three and 31
  // four. With 24 and 2 in hand, the steps at 0 and 0.1 s use both balls; a ball regained at 0.15
  // s is there for the step at 0.2 s, which leaves 0 again. With 31 the third step finds nothing
  // at 0.2 s and the fourth follows at once, so a ball regained at 0.25 s comes too late; had the
  // skipped step waited, that ball would have dropped at 0.3 s.
  const Case cases[] = {
      {"first run: one ball per tap", 2, 2, -1, {1}},
      {"a supply of 10 still drops one", 10, 10, -1, {9}},
      {"a supply of 11 drops two", 11, 11, -1, {10, 9}},
      {"24 with 2 left: two balls, the third step is skipped", 24, 2, -1, {1, 0}},
      {"a ball back during a wait is taken by the next step", 24, 2, 0.15f, {1, 0, 0}},
      {"a skipped step does not wait before the next one", 31, 2, 0.25f, {1, 0}},
  };
  for (const Case& c : cases) {
    SupplyBoard b(c.total, c.inHand);
    const double tapped = engine::Time::Clock();
    b.spawner->SpawnBall();
    bool regained = false;
    // 45 frames of 1/60 s are 0.75 s, well past the last step of a four-step burst, so a surplus
    // ball would be seen too.
    for (int frame = 0; frame < 45; ++frame) {
      if (c.regainAfter >= 0 && !regained && engine::Time::Clock() - tapped >= c.regainAfter) {
        b.supply->BallRegained();
        regained = true;
      }
      b.board.world.Step();
    }
    EXPECT_EQ(b.Drops(), c.drops) << c.what;
    EXPECT_EQ(b.board.Tagged("Ball").size(), c.drops.size()) << c.what;
    const std::vector<double> clocks = b.DropClocks();
    ASSERT_FALSE(clocks.empty()) << c.what;
    EXPECT_EQ(clocks[0], tapped) << c.what << ": the first ball drops at once";
    // A wait ends on the first frame at or after 0.1 s, so a gap can run over by up to one frame
    // but not fall short; 1e-4 absorbs rounding of the clock.
    for (std::size_t i = 1; i < clocks.size(); ++i) {
      EXPECT_GE(clocks[i] - clocks[i - 1], 0.1 - 1e-4) << c.what << ", ball " << i;
      EXPECT_LT(clocks[i] - clocks[i - 1], 0.1 + kFrame + 1e-4) << c.what << ", ball " << i;
    }
  }
}

TEST(BallBurst, BallsComeFromThePoolFallingFromTheDropPoint) {
  SupplyBoard b(2, 2);
  b.spawner->CreateBall();
  ASSERT_EQ(b.board.Tagged("Ball").size(), 1u);
  GameObject& ball = RootOf(*b.board.Tagged("Ball")[0]);
  auto& body = *ball.GetComponent<engine::Rigidbody2D>();
  auto& circle = *ball.GetComponentInChildren<engine::CircleCollider2D>();
  EXPECT_EQ(ball.transform().Position(), engine::Vector3(0, 4, 0));
  EXPECT_FALSE(body.IsKinematic()) << "the template is authored kinematic, as a returning ball is";
  EXPECT_TRUE(circle.Enabled());

  // A ball back from a return route: kinematic, collider off, somewhere else, in the pool.
  body.SetKinematic(true);
  circle.SetEnabled(false);
  ball.transform().SetPosition({3, -5, 0});
  // The altered state goes into the pool with the ball; the checks after the second CreateBall
  // want position, body and collider to be as they were on a new one.
  b.board.world.engine().pool().Despawn(ball);
  b.spawner->CreateBall();
  ASSERT_EQ(b.board.Tagged("Ball").size(), 1u);
  EXPECT_EQ(&RootOf(*b.board.Tagged("Ball")[0]), &ball) << "reused, not made anew";
  EXPECT_EQ(ball.transform().Position(), engine::Vector3(0, 4, 0));
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_TRUE(circle.Enabled());
  EXPECT_EQ(b.Drops(), (std::vector<float>{1, 0}));
}

TEST(BallBurst, AListenerListCanStartOne) {
  HeardList heard;
  BoardWorld board;
  board.AddHub();
  board.world.Create("journal").AddComponent<HubJournal>(heard);
  board.WriteTemplate("Ball", board_test::kBallTemplate);
  board.WriteTemplate("BonusBall", board_test::kMeshBonusBallTemplate);
  GameObject& controller = board.Build("BoardWithButton", R"({"objects": [{"id": "board", "components": [
      {"type": "BoardBallController"}, {"type": "BallSpawner", "ballObj": {"template": "Ball"}}],
    "children": [{"id": "button", "components": [{"type": "Button",
      "onClick": [{"target": "board", "component": "BallSpawner", "operation": "SpawnBall"}]}]}]}]})");
  board.world.Step();
  heard.clear();
  ASSERT_TRUE(controller.transform().Child(0).gameObject().GetComponent<engine::Button>()->Click());
  EXPECT_EQ(HubJournal::ValuesOf(heard, "OnBallDropped"), std::vector<float>{1});
}

// A canvas at one pixel per unit with a 200 x 80 px image whose corner is at (100, 100).
void AddInterface(BoardWorld& board) {
  // With both anchors and the pivot at (0, 0), the anchored position is the rectangle's own
  // corner, so the image covers x 100 to 300 and y 100 to 180. The tap point (200, 140) is its
  // centre, and (400, 700) lies outside it.
  auto& canvasObject = board.world.Create("canvas");
  canvasObject.AddComponent<engine::Canvas>()->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
  auto& button = board.world.Create("button", &canvasObject);
  auto* rect = button.AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({100, 100});
  rect->SetSizeDelta({200, 80});
  button.AddComponent<engine::Image>();
}

TEST(Taps, DropABurstUnlessTheSupplyIsEmptyOrTheTapIsTheInterfaces) {
  const engine::Vector2 onTheImage{200, 140};
  const engine::Vector2 onTheBoard{400, 700};
  struct Case {
    const char* what;
    int inHand;
    std::function<void(SupplyBoard&)> setUp;
    engine::Vector2 at;
    std::vector<float> drops;
  };
  // The two interface rows share one canvas: the first shows that the image keeps a tap from the
  // board, the second that a canvas alone does not.
  const Case cases[] = {
      {"a tap on the board", 2, [](SupplyBoard&) {}, onTheBoard, {1}},
      {"a tap with an empty supply", 0, [](SupplyBoard&) {}, onTheBoard, {}},
      {"a tap over the interface", 2, [](SupplyBoard& b) { AddInterface(b.board); }, onTheImage, {}},
      {"a tap beside the interface", 2, [](SupplyBoard& b) { AddInterface(b.board); }, onTheBoard, {1}},
      {"a tap after the player controller is gone", 2,
       [](SupplyBoard& b) {
         engine::Destroy(b.controller->GetComponent<PlayerController>());
         b.board.world.Step();
         EXPECT_EQ(b.touch().FingerTap.Count(), 0u) << "it signed off";
       },
       onTheBoard, {}},
  };
  for (const Case& c : cases) {
    SupplyBoard b(2, c.inHand);
    c.setUp(b);
    b.touch().Tap(c.at);
    b.board.world.Step(3);
    EXPECT_EQ(b.Drops(), c.drops) << c.what;
    EXPECT_EQ(b.board.Tagged("Ball").size(), c.drops.size()) << c.what;
    EXPECT_TRUE(b.board.world.log().Errors().empty()) << c.what;
  }
}

TEST(FreeBalls, ABurstDropsFreeBonusBallsEvenFromAnEmptySupply) {
  // A total of 24 sets three steps for a burst though no ball is in hand: the size comes from the
  // total, not from what is left.
  SupplyBoard b(24, 0);
  b.hub->BonusStarted.Raise(BonusTypes::DoublePoint);
  b.spawner->SpawnBall();
  b.board.Run(0.5f);
  EXPECT_TRUE(b.board.Tagged("BonusBall").empty()) << "a DoublePoint bonus drops no free balls";

  b.hub->BonusStarted.Raise(BonusTypes::FreeBalls);
  b.spawner->SpawnBall();
  b.board.Run(0.5f);
  const auto bonusBalls = b.board.Tagged("BonusBall");
  EXPECT_EQ(bonusBalls.size(), 3u) << "ceiling(24 / 10)";
  for (GameObject* ball : bonusBalls) {
    EXPECT_GE(ball->transform().Position().x, -1.f);
    EXPECT_LE(ball->transform().Position().x, 1.f) << "within a unit of the drop point";
  }
  EXPECT_TRUE(b.Drops().empty()) << "free balls cost nothing";
  EXPECT_EQ(b.supply->CurrentBallCount(), 0);

  b.hub->BonusEnded.Raise();
  b.spawner->SpawnBall();
  b.board.Run(0.5f);
  EXPECT_EQ(b.board.Tagged("BonusBall").size(), 3u) << "after the bonus an empty supply drops nothing";
}

TEST(FreeBalls, ABonusEndingMidBurstTurnsTheRestIntoBallsFromTheSupply) {
  SupplyBoard b(24, 24);
  b.hub->BonusStarted.Raise(BonusTypes::FreeBalls);
  b.spawner->SpawnBall();
  // 0.05 s falls after the first step at 0 and before the second at 0.1 s, so the bonus ends with
  // one free ball out. The two steps left take 24 to 23 to 22, which shows that free or paid is
  // decided at each step, not when the burst starts.
  b.board.Run(0.05f);
  b.hub->BonusEnded.Raise();
  b.board.Run(0.5f);
  EXPECT_EQ(b.board.Tagged("BonusBall").size(), 1u);
  EXPECT_EQ(b.board.Tagged("Ball").size(), 2u);
  EXPECT_EQ(b.Drops(), (std::vector<float>{23, 22}));
}

TEST(Showers, OneBonusBallPerFrameInTheSizeTheSupplyGives) {
  struct Case {
    int total, balls;
  };
  // ceiling(total x 2.5) balls, or 60 passes of floor(that / 60) once that is 2 or more.
  const Case cases[] = {{2, 5}, {24, 60}, {48, 120}, {100, 240}};
  for (const Case& c : cases) {
    SupplyBoard b(c.total, c.total);
    b.hub->BonusBallTriggered.Raise();
    std::vector<std::size_t> counts{b.board.Tagged("BonusBall").size()};
    std::vector<std::size_t> expected{1};
    // The count reaches c.balls after c.balls - 1 steps; the five steps beyond that must add
    // nothing, which the min in the expected list states.
    for (int frame = 1; frame < c.balls + 5; ++frame) {
      b.board.world.Step();
      counts.push_back(b.board.Tagged("BonusBall").size());
      expected.push_back(static_cast<std::size_t>(std::min(frame + 1, c.balls)));
    }
    EXPECT_EQ(counts, expected) << "supply " << c.total << ": one at the trigger, then one at each frame's end";
    EXPECT_TRUE(b.Drops().empty()) << "supply " << c.total;
    EXPECT_EQ(b.supply->CurrentBallCount(), c.total) << "supply " << c.total;
  }
}

// A supply so large that 2.5 times it does not fit an int still makes its shower (one ball a
// frame, as long as the shower lasts) instead of none at all.
TEST(Showers, AHugeSupplyStillMakesItsShower) {
  // 858993460 x 2.5 is 2147483650, three more than the largest 32-bit int, and max() goes far past
  // it. Since inHand equals total, the constructor has no balls to drop first.
  for (const int total : {858993460, std::numeric_limits<int>::max()}) {
    SupplyBoard b(total, total);
    b.hub->BonusBallTriggered.Raise();
    b.board.world.Step(5);
    EXPECT_EQ(b.board.Tagged("BonusBall").size(), 6u) << "supply " << total;
    EXPECT_EQ(b.supply->CurrentBallCount(), total);
  }
}

TEST(BonusBalls, EachTakesAColourOfItsOwnAndAnOffsetFromTheDropPoint) {
  struct Case {
    const char* what;
    std::string_view bonusTemplate;
    std::function<engine::Color(GameObject& ball)> colourOf;
  };
  const Case cases[] = {
      {"drawn as a mesh", board_test::kMeshBonusBallTemplate,
       [](GameObject& ball) {
         auto* mesh = ball.GetComponentInChildren<engine::MeshRenderer>();
         EXPECT_TRUE(mesh->HasOwnMaterial()) << "tinted on its own copy";
         return mesh->RenderedMaterial().MainColor();
       }},
      {"drawn as a sprite", board_test::kSpriteBonusBallTemplate,
       [](GameObject& ball) { return ball.GetComponent<engine::SpriteRenderer>()->GetColor(); }},
  };
  const engine::Color colors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    SupplyBoard b(2, 2, c.bonusTemplate);
    engine::Random::Seed(99);
    // No step runs between these calls and the checks, so gravity has not moved the balls and
    // their positions can be compared exactly.
    for (int i = 0; i < 6; ++i) b.spawner->CreateBonusBall();
    const auto balls = b.board.Tagged("BonusBall");
    ASSERT_EQ(balls.size(), 6u) << c.what;
    engine::Random::Seed(99);  // the same draws, in the spawner's order: the offset, then the colour
    // The replay needs CreateBonusBall to make exactly these two draws per ball, and Tagged to
    // return the balls in creation order; one extra draw would shift the expected values of the
    // balls after it.
    for (GameObject* shape : balls) {
      const float offset = engine::Random::Range(-1.f, 1.f);
      const int colour = engine::Random::Range(0, 3);
      GameObject& ball = RootOf(*shape);
      EXPECT_EQ(ball.transform().Position(), engine::Vector3(offset, 4, 0)) << c.what;
      EXPECT_EQ(c.colourOf(ball), colors[colour]) << c.what;
      EXPECT_FALSE(ball.GetComponent<engine::Rigidbody2D>()->IsKinematic()) << c.what;
    }
    EXPECT_TRUE(b.Drops().empty()) << c.what;
  }
}

TEST(DropPoint, IsTheFirstActiveDropPositionDepthFirstUnderTheController) {
  SupplyBoard b(2, 2);
  engine::Scene& scene = b.board.world.scene();
  // The tree gives the search two wrong answers to avoid: oldDrop comes first but lies under an
  // inactive board, and shallowDrop is nearer the controller but comes after pins, so a
  // breadth-first search would pick it over deepDrop.
  GameObject& oldBoard = scene.CreateObject("oldBoard", b.controller);
  scene.CreateObject("oldDrop", &oldBoard).AddComponent<BallDropPosition>();
  oldBoard.SetActive(false);
  GameObject& board = scene.CreateObject("board", b.controller);
  GameObject& pins = scene.CreateObject("pins", &board);
  GameObject& deepDrop = scene.CreateObject("deepDrop", &pins);
  deepDrop.transform().SetLocalPosition({0.5f, 6, 0});
  deepDrop.AddComponent<BallDropPosition>();
  scene.CreateObject("shallowDrop", &board).AddComponent<BallDropPosition>();

  b.spawner->UpdateSpawnPos();
  EXPECT_EQ(b.spawner->SpawnPosition(), &deepDrop) << "depth-first, past the inactive outgoing board";
  // The ball leaves from where the sweep has the drop point at this clock reading: centre x 0.5
  // plus sin(clock), height 6. No step lies between the choice, the drop and the check, so both
  // sides use the same time.
  b.spawner->CreateBall();
  // From the drop point's sweep (range 1, speed 1 about its place), which it joins when chosen.
  const float sweep = 0.5f + std::sin(static_cast<float>(engine::Time::Clock()));
  EXPECT_EQ(RootOf(*b.board.Tagged("Ball")[0]).transform().Position(), engine::Vector3(sweep, 6, 0));
  b.board.world.Step(5);  // its first frames keep the same centre
  EXPECT_EQ(deepDrop.transform().Position(),
            engine::Vector3(0.5f + std::sin(static_cast<float>(engine::Time::Clock())), 6, 0));

  board.SetActive(false);
  b.spawner->UpdateSpawnPos();
  EXPECT_EQ(b.spawner->SpawnPosition(), &deepDrop) << "no active drop point: it stays";
  EXPECT_EQ(b.board.world.log().Warnings(),
            std::vector<std::string>{"BallSpawner on 'BoardController' found no active BallDropPosition on or "
                                     "under it: spawnPos stays as it was"});
  // The other board is still inactive, so oldDrop is the one active candidate; a search that found
  // nothing does not keep a later one from succeeding.
  oldBoard.SetActive(true);
  b.spawner->UpdateSpawnPos();
  EXPECT_EQ(b.spawner->SpawnPosition()->Name(), "oldDrop");
}

}  // namespace

namespace {

// A spawner authored without the supply beside it has no size to count bursts or showers by:
// it says so once, and taps, free balls and showers drop nothing.
TEST(BallBurst, WithoutASupplyBesideItNothingDropsAndTheWarningSaysSo) {
  HeardList heard;
  BoardWorld board;
  board.AddHub();
  board.WriteTemplate("Ball", board_test::kBallTemplate);
  board.WriteTemplate("BonusBall", board_test::kMeshBonusBallTemplate);
  GameObject& controller = board.Build("Spawner", R"({"objects": [{"name": "Spawner", "components": [
      {"type": "BallSpawner", "ballObj": {"template": "Ball"}, "bonusBallObj": {"template": "BonusBall"}}]}]})");
  board.world.Step();
  auto* spawner = controller.GetComponent<BallSpawner>();
  auto* hub = NoTemplateActionManager::Instance().Get();
  // Three routes are tried: a plain tap, a tap during free balls and a shower. The single entry in
  // the warning list below shows that they do not add one each.
  spawner->SpawnBall();
  hub->BonusStarted.Raise(BonusTypes::FreeBalls);
  spawner->SpawnBall();
  hub->BonusBallTriggered.Raise();
  board.Run(0.5f);
  EXPECT_TRUE(board.Tagged("Ball").empty());
  EXPECT_TRUE(board.Tagged("BonusBall").empty());
  EXPECT_EQ(board.world.log().Warnings(),
            std::vector<std::string>{"BallSpawner on 'Spawner' has no BoardBallController beside it: taps, free balls "
                                     "and showers drop nothing"});
}

}  // namespace

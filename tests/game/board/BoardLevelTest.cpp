/*
 * Checks which board is on show, at start-up from the stored level and after the Board upgrade is
 * bought. Tests store a level in Prefs before the first step, because that step brings the stored
 * board in, and then compare the board, the spawner's drop point, the catcher tints, the camera
 * distance and the recorded events. A purchase swaps the board within the call, while the old
 * board's shrink and the camera's move take half a second of stepped frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/BallCatcher.h"
#include "game/board/BallSpawner.h"
#include "game/board/BoardLevelBench.h"
#include "game/board/ReruzuBoard.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using routes_test::BoardLevelBench;
using Events = std::vector<std::string>;

namespace {

constexpr int kHalfSecond = 30;  // frames

// Tints come in the order the children are found, left catcher before right, so red then blue
// means the gradient was spread from end to end.
std::vector<engine::Color> CatcherTints(const GameObject& board) {
  std::vector<engine::Color> tints;
  for (BallCatcher* catcher : board.GetComponentsInChildren<BallCatcher>())
    tints.push_back(catcher->rend->material().MainColor());
  return tints;
}

TEST(BoardLevelTest, StartUpPutsTheStoredBoardInPlaceAfterTheFirstEndOfFrame) {
  struct Case {
    int boards;
    int stored;  // 0: nothing stored (first run)
    const char* shown;
    Events events;
    std::vector<std::string> warnings;
  };
  // With one board the first is also the last, so MaxBoardReached follows at once; with four it
  // takes level 4.
  const Case cases[] = {
      {1, 0, "Board1", {"BoardUpdated@1", "MaxBoardReached@1"}, {}},
      {4, 0, "Board1", {"BoardUpdated@1"}, {}},
      {4, 4, "Board4", {"BoardUpdated@1", "MaxBoardReached@1"}, {}},
      // Out of range, the level reads as the nearest board for everyone (board, camera), and
      // the check names the key once.
      {4, 7, "Board4", {"BoardUpdated@1", "MaxBoardReached@1"}, {"Stored value \"Board\" is 7, above 4; using 4"}},
      {4, -2, "Board1", {"BoardUpdated@1"}, {"Stored value \"Board\" is -2, below 1; using 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored of " + std::to_string(c.boards));
    BoardLevelBench bench(c.boards);
    if (c.stored) engine::Prefs::SetInt("Board", c.stored);
    EXPECT_EQ(bench.boards().CurrentlyActiveBoard(), nullptr) << "nothing before the first frame";
    bench.w.world.Step();
    GameObject& board = bench.board();
    EXPECT_EQ(board.Name(), c.shown);
    EXPECT_EQ(board.ParentObject(), bench.controller);
    EXPECT_EQ(board.transform().LocalPosition(), Vector3::Zero()) << "not its authored (5, 5)";
    EXPECT_NE(board.GetComponent<ReruzuBoard>(), nullptr);
    EXPECT_EQ(bench.events, c.events);
    // substr(5) cuts off "Board", so a shown "Board4" expects "Drop4".
    EXPECT_EQ(bench.controller->GetComponent<BallSpawner>()->SpawnPosition()->Name(),
              "Drop" + std::string(c.shown).substr(5));
    EXPECT_EQ(CatcherTints(board), (std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(bench.w.world.log().Warnings(), c.warnings);
  }
}

TEST(BoardLevelTest, TheCameraMovesToTheStoredLevelsDistance) {
  for (const int stored : {1, 3}) {
    SCOPED_TRACE(stored);
    BoardLevelBench bench(4);
    engine::Prefs::SetInt("Board", stored);
    bench.w.world.Step(kHalfSecond + 2);
    // Stored level 3 gives -10 - 2 x 2 = -14, the third entry of zPositions.
    EXPECT_FLOAT_EQ(bench.camera().transform().Position().z, -10.f - 2.f * static_cast<float>(stored - 1));
  }
}

TEST(BoardLevelTest, FewerZPositionsThanBoardsKeepsTheCameraWhereItIs) {
  BoardLevelBench bench(4);
  engine::Prefs::SetInt("Board", 4);
  bench.w.WriteTemplate("ShortRig", R"({"objects": [{"name": "ShortRig",
    "components": [{"type": "CameraPositionSetter", "cameraTransform": {"object": "camera"}, "zPositions": [-10, -12]}],
    "children": [{"id": "camera", "name": "Camera", "position": [0, 0, -5]}]}]})");
  // This second rig stands beside the bench's own, whose four entries cover level 4, so the
  // warning names ShortRig.
  GameObject& rig = bench.w.Build("ShortRig");
  bench.w.world.Step(kHalfSecond + 2);
  EXPECT_EQ(rig.transform().Child(0).Position().z, -5.f);
  EXPECT_EQ(bench.w.world.log().Warnings().front(),
            "CameraPositionSetter on 'ShortRig': Board level 4 has no entry in zPositions (it has 2); the camera stays "
            "where it is");
}

// Buying the Board upgrade at level 2 of 4.
class BoardSwitchTest : public ::testing::Test {
 protected:
  // Runs after the bench member is built and ends with the purchase, so the tests start in that
  // same frame, before another step. The outgoing board's reference, tints and position are taken
  // beforehand, because board() returns the new one afterwards.
  BoardSwitchTest() {
    engine::Prefs::SetInt("Board", 2);
    engine::Prefs::SetFloat("money_new", 100);
    bench.w.world.Step(kHalfSecond + 2);  // board 2 in place, the camera at its distance
    outgoing = &bench.board();
    outgoingTints = CatcherTints(*outgoing);
    outgoingWorldPosition = outgoing->transform().Position();
    bench.events.clear();
    bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  }

  BoardLevelBench bench{4};
  // A Ref turns false once its object is destroyed, which lets a test check for that after the
  // shrink.
  Ref<GameObject> outgoing;
  std::vector<engine::Color> outgoingTints;
  Vector3 outgoingWorldPosition;
};

TEST_F(BoardSwitchTest, TheNextBoardIsInPlaceAtOnceWithItsDropPointAndTintedCatchers) {
  GameObject& incoming = bench.board();
  EXPECT_EQ(incoming.Name(), "Board3");
  EXPECT_EQ(incoming.ParentObject(), bench.controller);
  EXPECT_EQ(incoming.transform().LocalPosition(), Vector3::Zero());
  EXPECT_EQ(bench.controller->GetComponent<BallSpawner>()->SpawnPosition()->Name(), "Drop3");
  EXPECT_EQ(CatcherTints(incoming), (std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
  // The price at level 2 is 10 x 1.5 = 15, so 100 becomes 85. The frame is 32 because the
  // constructor stepped 30 + 2 frames and the swap needs none.
  EXPECT_EQ(bench.events, (Events{"MoneyChanged(85)@32", "BoardUpdated@32"}));
  EXPECT_EQ(engine::Prefs::GetInt("Board"), 3);
}

TEST_F(BoardSwitchTest, TheOutgoingBoardFallsSilentShrinksOverHalfASecondAndIsDestroyed) {
  ASSERT_TRUE(outgoing);
  EXPECT_EQ(outgoing->ParentObject(), nullptr) << "a root, no longer found below the controller";
  EXPECT_EQ(outgoing->transform().Position(), outgoingWorldPosition);
  for (engine::Collider2D* collider : outgoing->GetComponentsInChildren<engine::Collider2D>())
    EXPECT_FALSE(collider->Enabled()) << collider->gameObject().Name();
  EXPECT_EQ(CatcherTints(*outgoing), outgoingTints) << "only the incoming board's catchers are tinted";

  bench.w.world.Step(kHalfSecond / 2);
  const float halfway = outgoing->transform().LocalScale().x;
  EXPECT_GT(halfway, 0.f);
  EXPECT_LT(halfway, 1.f);
  // Two boards with two catchers each are still listening, plus the bench's handler, which makes
  // 5; once the shrink ends, 3 remain.
  EXPECT_EQ(bench.hub().IncomeUpdated.Count(), 1u + 4u) << "the bench's own handler and both boards' catchers";

  // One frame more than the second half, 31 in all, so that the shrink has passed its end.
  bench.w.world.Step(kHalfSecond / 2 + 1);
  EXPECT_FALSE(outgoing) << "destroyed when the shrink ends";
  EXPECT_EQ(bench.hub().IncomeUpdated.Count(), 1u + 2u) << "the outgoing catchers are gone from the hub";
  EXPECT_EQ(bench.board().Name(), "Board3");
}

TEST_F(BoardSwitchTest, TheCameraMovesToTheNewLevelsDistanceOverHalfASecond) {
  EXPECT_FLOAT_EQ(bench.camera().transform().Position().z, -12.f);
  bench.w.world.Step(kHalfSecond / 2);
  // Bounds rather than a value: they hold for any easing that stays between the two distances.
  const float halfway = bench.camera().transform().Position().z;
  EXPECT_LT(halfway, -12.f);
  EXPECT_GT(halfway, -14.f);
  bench.w.world.Step(kHalfSecond / 2 + 1);
  EXPECT_FLOAT_EQ(bench.camera().transform().Position().z, -14.f);
}

TEST(BoardLevelTest, ReachingTheLastBoardAnnouncesItAndNoFurtherBoardExists) {
  BoardLevelBench bench(4);
  engine::Prefs::SetInt("Board", 3);
  engine::Prefs::SetFloat("money_new", 100);
  bench.w.world.Step();
  EXPECT_TRUE(bench.boards().ReturnIfAvailableBoardExist());
  bench.events.clear();
  bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  EXPECT_EQ(bench.board().Name(), "Board4");
  // The price at level 3 is 10 x 1.5 x 1.5 = 22.5, which leaves 77.5.
  EXPECT_EQ(bench.events, (Events{"MoneyChanged(77.5)@1", "BoardUpdated@1", "MaxBoardReached@1"}));
  EXPECT_FALSE(bench.boards().ReturnIfAvailableBoardExist());
}

TEST(BoardLevelTest, AReplacementDuringAShrinkLeavesTwoShrinkingBoardsThatEachGo) {
  BoardLevelBench bench(4);
  engine::Prefs::SetFloat("money_new", 100);
  bench.w.world.Step();
  Ref<GameObject> first = &bench.board();
  bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  // The second purchase comes 15 frames into the first shrink. After 16 more frames the first
  // board has had 31 and is gone, while the second has had 16 and is still there; 15 more bring it
  // to 31 too. The prices, 10 and then 15, both fit into the 100 stored above.
  bench.w.world.Step(kHalfSecond / 2);
  Ref<GameObject> second = &bench.board();
  bench.upgrades().UpgradeGivenValue(DefaultNamespace::UpgradePaths::Board);
  bench.w.world.Step(kHalfSecond / 2 + 1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ParentObject(), nullptr);
  bench.w.world.Step(kHalfSecond / 2);
  EXPECT_FALSE(second);
  EXPECT_EQ(bench.board().Name(), "Board3");
}

}  // namespace

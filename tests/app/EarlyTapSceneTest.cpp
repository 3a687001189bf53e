// Taps that come in the frame right after a board has been put in place, before that board's
// drop point has had a frame of its own: the ball must still leave from the drop point's sweep,
// and come home. Dropped from the sweep's centre, it lands dead on the top pin below it, and
// with nothing to tip it either way it stays balanced there for good.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MainSceneFixture.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelController.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"

namespace {

using DefaultNamespace::UpgradePaths;

class EarlyTapSceneTest : public scene_testing::MainScene {};

struct EarlyTapCase {
  std::string name;
  // Puts a board in place; the tap follows before the next frame.
  std::function<void(GameSession&)> placeBoard;
};

TEST_F(EarlyTapSceneTest, ABallTappedBeforeTheNewDropPointsFirstFrameLeavesFromItsSweepAndComesHome) {
  const EarlyTapCase cases[] = {
      {"the first board, at the end of the scene's first frame", [](GameSession& game) { game.Frame(); }},
      {"the second board, bought between frames",
       [](GameSession& game) {
         game.RunFrames(3);
         game.hub()->EarnMoney(1e6f);
         game.upgrades()->UpgradeGivenValue(UpgradePaths::Board);
       }},
  };
  for (const EarlyTapCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseSession();
    std::filesystem::remove_all(DataFolder());
    GameSession& game = StartSession(GameSession::Entry::Main, 5);
    c.placeBoard(game);
    // A finger down and up again within the frame, as a quick touch arrives.
    game.engine().touch().PressFinger(1, BoardPoint());
    game.engine().touch().ReleaseFinger(1);
    game.Frame();
    ASSERT_EQ(game.supply()->CurrentBallCount(), game.supply()->totalBallCount() - 1) << "the tap dropped a ball";
    EXPECT_TRUE(RunUntil([&] { return game.supply()->CurrentBallCount() == game.supply()->totalBallCount(); }, 30))
        << "the ball never came home";
  }
}

}  // namespace

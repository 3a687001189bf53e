// Ten minutes of play by the autoplayer on the shipped main scene, from a fresh data folder:
// the economy must carry a first session through all three upgrade paths to the third board, and
// no ball may be lost on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/MainSceneFixture.h"
#include "app/PlaySummary.h"
#include "game/bonus/BonusTypes.h"
#include "game/board/BoardBallController.h"
#include "game/economy/UpgradeController.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/Json.h"

namespace {

using DefaultNamespace::UpgradePaths;

class AutoplayRunTest : public scene_testing::MainScene {};

TEST_F(AutoplayRunTest, TenMinutesBuyOnEveryPathAndReachTheThirdBoardWithoutLosingABall) {
  GameSession& game = StartSession(GameSession::Entry::Boot, 1);
  Autoplay autoplay(game);
  const int frames = 600 * 60;
  for (int i = 0; i < frames; ++i) {
    autoplay.BeforeFrame();
    game.Frame();
  }
  const PlaySummary summary = PlaySummary::Of(game, &autoplay, 0);
  std::ostringstream printed;
  summary.Print(printed);
  SCOPED_TRACE(printed.str());

  for (UpgradePaths path : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income})
    EXPECT_GE(autoplay.purchases().Of(path), 1) << DefaultNamespace::NameOf(path);
  EXPECT_GE(game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Board), 3);
  EXPECT_EQ(game.supply()->totalBallCount(), 2 + autoplay.purchases().Of(UpgradePaths::Ball));
  EXPECT_GT(summary.catches, summary.dropped / 2);

  // Every ball out of the supply is a ball in play...
  int inPlay = 0;
  for (engine::Collider2D* c : game.engine().scene().FindComponents<engine::Collider2D>())
    inPlay += c->gameObject().CompareTag("Ball");
  EXPECT_EQ(summary.inFlight, inPlay);
  // ...and once the taps stop, every one of them comes home: none is stuck or fell off the board.
  EXPECT_TRUE(RunUntil([&] { return game.supply()->CurrentBallCount() == game.supply()->totalBallCount(); }, 30))
      << game.supply()->CurrentBallCount() << " of " << game.supply()->totalBallCount() << " balls came back";
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Fifteen minutes from a fresh data folder: the offers, the timed bonuses of both kinds and the
// falling triggers all come round, and every purchase went through a button and its design event.
TEST_F(AutoplayRunTest, FifteenMinutesSeeBothTimedBonusesAndAShower) {
  GameSession& game = StartSession(GameSession::Entry::Boot, 1);
  Autoplay autoplay(game);
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 900 * 60; ++i) {
    autoplay.BeforeFrame();
    game.Frame();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const PlaySummary summary = PlaySummary::Of(game, &autoplay, wall);
  std::ostringstream printed;
  summary.Print(printed);
  std::cout << printed.str();
  SCOPED_TRACE(printed.str());

  EXPECT_GE(summary.bonuses[static_cast<std::size_t>(BonusTypes::DoublePoint)], 1u);
  EXPECT_GE(summary.bonuses[static_cast<std::size_t>(BonusTypes::FreeBalls)], 1u);
  EXPECT_GE(summary.showers, 1u);
  EXPECT_GE(autoplay.TriggerTaps(), summary.showers) << "every shower came from a tapped trigger";
  EXPECT_EQ(summary.designEvents, static_cast<std::uint64_t>(autoplay.purchases().Total()))
      << "one design event per purchase";
  const std::string text = printed.str();
  const engine::Json last = engine::Json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1));
  EXPECT_EQ(last["bonuses"]["DoublePoint"], summary.bonuses[0]);
  EXPECT_EQ(last["bonuses"]["FreeBalls"], summary.bonuses[1]);
  EXPECT_EQ(last["showers"], summary.showers);
  EXPECT_EQ(last["designEvents"], summary.designEvents);
  EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(AutoplayRunTest, OnTheLastBoardItBuysOnlyWhatTheWalletCoversAndNeverTheBoard) {
  GameSession& game = StartSession();  // built, before its first frame
  engine::Prefs::SetInt("Board", 5);
  engine::Prefs::SetFloat("money_new", 40.f);
  Autoplay autoplay(game);
  for (int i = 0; i < 30 * 60; ++i) {
    autoplay.BeforeFrame();
    game.Frame();
  }
  EXPECT_EQ(autoplay.purchases().Of(UpgradePaths::Board), 0);
  EXPECT_EQ(game.upgrades()->ReturnUpgradeLevel(UpgradePaths::Board), 5);
  EXPECT_GE(autoplay.purchases().Total(), 2) << "the starting wallet pays for the first Ball and Income upgrades";
  // Every purchase was covered: no balance the hub announced was ever below zero.
  for (const scene_testing::HubEvent& e : journal_.events)
    if (e.action == "MoneyChanged") {
      EXPECT_GE(e.value, 0) << "a purchase overspent";
    }
  double previous = 0;
  for (const Autoplay::Purchase& p : autoplay.purchases().log) {
    EXPECT_GE(p.seconds, previous);
    previous = p.seconds;
  }
}

}  // namespace

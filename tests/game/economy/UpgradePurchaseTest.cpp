#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/BallCatcher.h"
#include "game/board/BoardBallController.h"
#include "game/board/BoardLevelBench.h"
#include "platform/prefs/Prefs.h"

using DefaultNamespace::UpgradePaths;
using routes_test::BoardLevelBench;
using Events = std::vector<std::string>;

namespace {

// A started board side with a wallet of 100.
struct PurchaseBench : BoardLevelBench {
  explicit PurchaseBench(int boardCount = 4, const std::string& upgrades = kDefaultUpgrades)
      : BoardLevelBench(boardCount, upgrades) {}
  void Start(float wallet = 100) {
    engine::Prefs::SetFloat("money_new", wallet);
    w.world.Step(3);  // every start-up done, the stored balance announced
    events.clear();
  }
  BoardBallController& supply() const { return *controller->GetComponent<BoardBallController>(); }
};

TEST(UpgradePurchaseTest, BuyingBoardOnTheLastBoardChangesNothing) {
  PurchaseBench bench;
  engine::Prefs::SetInt("Board", 4);
  bench.Start();
  engine::GameObject* shown = &bench.board();
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Board);
  EXPECT_EQ(bench.hub().newMoney(), 100.f);
  EXPECT_EQ(engine::Prefs::GetInt("Board"), 4);
  EXPECT_EQ(bench.upgrades().ReturnCost(UpgradePaths::Board), 33.75f);
  EXPECT_EQ(&bench.board(), shown);
  EXPECT_EQ(bench.events, Events{});
}

TEST(UpgradePurchaseTest, BuyingBallTwiceFromAFreshInstall) {
  PurchaseBench bench;
  bench.Start();
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Ball);
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Ball);
  EXPECT_EQ(engine::Prefs::GetInt("Ball"), 3);
  EXPECT_EQ(bench.supply().totalBallCount(), 4) << "the supply's own total, kept apart from the level";
  EXPECT_EQ(engine::Prefs::GetInt("total_ball_key"), 4);
  EXPECT_EQ(bench.events, (Events{"MoneyChanged(95)@3", "OnBallRegained(3)@3", "MoneyChanged(85)@3",
                                  "OnBallRegained(4)@3"}))
      << "prices 5 then 10; each purchase spends before its effect";
  EXPECT_EQ(bench.upgrades().ReturnCost(UpgradePaths::Ball), 20.f);
}

TEST(UpgradePurchaseTest, BuyingIncomeSpendsRaisesTheLevelAndTheCatchersPayMore) {
  PurchaseBench bench;
  bench.Start();
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Income);
  EXPECT_EQ(bench.hub().newMoney(), 90.f);
  EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(UpgradePaths::Income), 2);
  EXPECT_EQ(bench.upgrades().ReturnCost(UpgradePaths::Income), 15.f);
  EXPECT_EQ(bench.events, (Events{"MoneyChanged(90)@3", "IncomeUpdated@3"}));
  for (BallCatcher* catcher : bench.board().GetComponentsInChildren<BallCatcher>())
    EXPECT_FLOAT_EQ(catcher->CurrentMoneyAmount(), 2.75f) << "2.5 x (0.1 x 1 + 1)";
}

TEST(UpgradePurchaseTest, ListenersSeeTheNewLevelButTheOldPriceAndMoneyGoesFirst) {
  struct Case {
    UpgradePaths path;
    int levelBefore;
    float priceBefore;
    float priceAfter;
  };
  for (const Case c : {Case{UpgradePaths::Board, 1, 10, 15}, Case{UpgradePaths::Ball, 1, 5, 10},
                       Case{UpgradePaths::Income, 1, 10, 15}}) {
    const std::string name(DefaultNamespace::NameOf(c.path));
    SCOPED_TRACE(name);
    Events seen;  // before the bench: its handlers write here
    PurchaseBench bench;
    bench.Start();
    UpgradeController& upgrades = bench.upgrades();
    auto look = [&](const char* when) {
      seen.push_back(std::string(when) + ": level " + std::to_string(upgrades.ReturnUpgradeLevel(c.path)) +
                     ", price " + testing::PrintToString(upgrades.ReturnCost(c.path)));
    };
    NoTemplateActionManager& hub = bench.hub();
    hub.MoneyChanged.Add([&](float) { look("money"); });
    hub.BoardUpdated.Add([&] { look("effect"); });
    hub.OnBallRegained.Add([&](int) { look("effect"); });
    hub.IncomeUpdated.Add([&] { look("effect"); });
    upgrades.UpgradeGivenValue(c.path);
    const std::string before = "level " + std::to_string(c.levelBefore) + ", price " +
                               testing::PrintToString(c.priceBefore);
    const std::string raised = "level " + std::to_string(c.levelBefore + 1) + ", price " +
                               testing::PrintToString(c.priceBefore);
    EXPECT_EQ(seen, (Events{"money: " + before, "effect: " + raised}));
    EXPECT_EQ(upgrades.ReturnCost(c.path), c.priceAfter) << "repriced last";
  }
}

TEST(UpgradePurchaseTest, APathWithoutARecordBuysNothing) {
  PurchaseBench bench(4, R"([{"path": "Board", "startingValue": 10, "multiplier": 1.5}])");
  bench.Start();
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Income);
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Ball);
  EXPECT_EQ(bench.hub().newMoney(), 100.f);
  EXPECT_EQ(bench.events, Events{});
  EXPECT_FALSE(engine::Prefs::HasKey("Income"));
  EXPECT_FALSE(engine::Prefs::HasKey("Ball"));
}

TEST(UpgradePurchaseTest, TheControllerDoesNotCheckTheBalance) {
  PurchaseBench bench;
  bench.Start(4);
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Income);
  EXPECT_EQ(engine::Prefs::GetFloat("money_new"), -6.f);
  EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(UpgradePaths::Income), 2);
}

}  // namespace

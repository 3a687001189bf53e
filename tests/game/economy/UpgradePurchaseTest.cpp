/*
 * Follows UpgradeController::UpgradeGivenValue through a whole purchase: spend the price, raise
 * the stored level, apply the effect, then recompute the price. PurchaseBench starts a board world
 * with a known wallet, and the tests compare its event log, the hub's balance and the stored
 * levels afterwards. The same call is also made before start-up, with out-of-range stored levels,
 * and at integer limits, where a refused purchase must leave money, level and events as they were.
 */
#include <gtest/gtest.h>

#include <limits>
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
  // The upgrades text is the JSON list of records, so a test can leave paths out of it.
  explicit PurchaseBench(int boardCount = 4, const std::string& upgrades = kDefaultUpgrades)
      : BoardLevelBench(boardCount, upgrades) {}
  void Start(float wallet = 100) {
    engine::Prefs::SetFloat("money_new", wallet);
    w.world.Step(3);  // every start-up done, the stored balance announced
    // Drops what start-up recorded, so a test compares just the events of its own purchases. They
    // carry "@3" because three frames have run by then.
    events.clear();
  }
  BoardBallController& supply() const { return *controller->GetComponent<BoardBallController>(); }
};

// Level 4 of 4 is the last board. The price is still computed, 10 x 1.5 x 1.5 x 1.5 = 33.75, but
// buying does not charge it.
TEST(UpgradePurchaseTest, BuyingBoardOnTheLastBoardChangesNothing) {
  PurchaseBench bench;
  engine::Prefs::SetInt("Board", 4);
  bench.Start();
  // The address is kept to show that the same board object stays in place, not an equal one built
  // anew.
  engine::GameObject* shown = &bench.board();
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Board);
  EXPECT_EQ(bench.hub().newMoney(), 100.f);
  EXPECT_EQ(engine::Prefs::GetInt("Board"), 4);
  EXPECT_EQ(bench.upgrades().ReturnCost(UpgradePaths::Board), 33.75f);
  EXPECT_EQ(&bench.board(), shown);
  EXPECT_EQ(bench.events, Events{});
}

// The level starts at 1 and the supply at 2, so two purchases end at 3 and 4. The money goes 100 -
// 5 = 95, then 95 - 10 = 85, and the third price is 5 x 2 x 2 = 20.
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
  // The catchers are read without stepping a frame, so the new income must reach them during the
  // purchase. The float comparison allows for 0.1 having no exact binary form.
  for (BallCatcher* catcher : bench.board().GetComponentsInChildren<BallCatcher>())
    EXPECT_FLOAT_EQ(catcher->CurrentMoneyAmount(), 2.75f) << "2.5 x (0.1 x 1 + 1)";
}

// Fixes the order that listeners can rely on. During MoneyChanged both level and price are still
// the old ones; during the effect event the level is raised but the price is not, for example
// level 2 at price 10 for Board.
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
    // Queries the controller from inside the event, which captures the state in the middle of the
    // purchase and not after it.
    auto look = [&](const char* when) {
      seen.push_back(std::string(when) + ": level " + std::to_string(upgrades.ReturnUpgradeLevel(c.path)) +
                     ", price " + testing::PrintToString(upgrades.ReturnCost(c.path)));
    };
    NoTemplateActionManager& hub = bench.hub();
    hub.MoneyChanged.Add([&](float) { look("money"); });
    // The three effect events share one label. The expected list has exactly two entries, so a
    // purchase that raised a second effect event would fail.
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

// A path without a record has a price of 0, so it must be refused outright; otherwise it would be
// a free upgrade. The missing keys show that no level was written either.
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

// Comparing the price with the wallet is left to the caller, as UpgradeButton does. Here 4 - 10 =
// -6 is stored and the level still rises, so code that calls the controller directly has to check
// first.
TEST(UpgradePurchaseTest, TheControllerDoesNotCheckTheBalance) {
  PurchaseBench bench;
  bench.Start(4);
  bench.upgrades().UpgradeGivenValue(UpgradePaths::Income);
  EXPECT_EQ(engine::Prefs::GetFloat("money_new"), -6.f);
  EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(UpgradePaths::Income), 2);
}

}  // namespace

namespace {

// A purchase called before the controller's first frame (from a listener list during start-up)
// is the whole purchase: the price of the stored level is spent and the effect applied.
TEST(UpgradePurchaseTest, APurchaseBeforeStartUpIsCarriedOutInFull) {
  struct Case {
    UpgradePaths path;
    float money;
    const char* shown;  // the board on show after the next frame
    int supply;
  };
  for (const Case c : {Case{UpgradePaths::Board, 90, "Board2", 2}, Case{UpgradePaths::Ball, 95, "Board1", 3},
                       Case{UpgradePaths::Income, 90, "Board1", 2}}) {
    SCOPED_TRACE(DefaultNamespace::NameOf(c.path));
    PurchaseBench bench;
    engine::Prefs::SetFloat("money_new", 100);
    // No frame has run yet, so the price cannot come from start-up and has to be worked out within
    // the call.
    bench.upgrades().UpgradeGivenValue(c.path);
    EXPECT_EQ(bench.hub().newMoney(), c.money);
    EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(c.path), 2);
    // Start-up now runs after the purchase and must neither undo nor repeat it: one Ball purchase
    // leaves a supply of 3, and the price is that of level 2.
    bench.w.world.Step(3);
    EXPECT_EQ(bench.board().Name(), c.shown);
    EXPECT_EQ(bench.supply().totalBallCount(), c.supply);
    EXPECT_EQ(bench.upgrades().ReturnCost(c.path), c.path == UpgradePaths::Ball ? 10.f : 15.f);
    EXPECT_TRUE(bench.w.world.log().Errors().empty());
  }
}

// A stored level outside what the game can use reads as the nearest sound one for every
// reader: the board shown, its price, the next-board test and the purchase that follows.
TEST(UpgradePurchaseTest, StoredLevelsOutsideTheirRangeAreUsedAsTheNearestSoundLevel) {
  // The level, price and nextBoard fields describe what readers should see before the purchase,
  // not what is in the store.
  struct Case {
    const char* key;
    int stored;
    UpgradePaths path;
    int level;
    float price;
    bool nextBoard;
    std::string warning;
  };
  const Case cases[] = {
      {"Board", 0, UpgradePaths::Board, 1, 10, true, "Stored value \"Board\" is 0, below 1; using 1"},
      {"Board", -7, UpgradePaths::Board, 1, 10, true, "Stored value \"Board\" is -7, below 1; using 1"},
      {"Board", 9, UpgradePaths::Board, 4, 33.75f, false, "Stored value \"Board\" is 9, above 4; using 4"},
      {"Income", 0, UpgradePaths::Income, 1, 10, true, "Stored value \"Income\" is 0, below 1; using 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    PurchaseBench bench;
    engine::Prefs::SetInt(c.key, c.stored);
    bench.Start();
    EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(c.path), c.level);
    EXPECT_EQ(bench.upgrades().ReturnCost(c.path), c.price);
    EXPECT_EQ(bench.boards().ReturnIfAvailableBoardExist(), c.nextBoard);
    EXPECT_EQ(bench.board().Name(), "Board" + std::to_string(c.path == UpgradePaths::Board ? c.level : 1));
    bench.upgrades().UpgradeGivenValue(c.path);
    // Only Board has a last level here. A stored 9 reads as 4 of 4, so nothing is bought and the
    // store keeps 9: the correction applies to reading and is not written back. A stored 0 reads
    // as 1, and the purchase then writes 2.
    const bool bought = c.path != UpgradePaths::Board || c.nextBoard;
    EXPECT_EQ(bench.hub().newMoney(), bought ? 100 - c.price : 100);
    EXPECT_EQ(engine::Prefs::GetInt(c.key), bought ? c.level + 1 : c.stored);
    // The level is read several times in this test, yet exactly one warning is expected, so
    // repeated reads must not repeat it.
    EXPECT_EQ(bench.w.world.log().Warnings(), std::vector<std::string>{c.warning});
  }
}

// A level or a ball supply at the largest int cannot rise: the purchase is refused by name and
// spends nothing (a supply that cannot grow would take the price for no ball).
TEST(UpgradePurchaseTest, APurchaseAtTheLargestLevelOrSupplyIsRefused) {
  struct Case {
    const char* key;
    const char* why;
  };
  const Case cases[] = {
      {"Ball", "the level is at its largest"},
      {"total_ball_key", "the ball supply is at its largest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PurchaseBench bench;
    // Each case puts one of the two counters at its limit and leaves the other at its default, so
    // each reason for refusal is reached separately.
    engine::Prefs::SetInt(c.key, std::numeric_limits<int>::max());
    bench.Start();
    // Both values are taken just before the purchase, because which one sits at the limit depends
    // on the case.
    const int level = bench.upgrades().ReturnUpgradeLevel(UpgradePaths::Ball);
    const int supply = bench.supply().totalBallCount();
    bench.upgrades().UpgradeGivenValue(UpgradePaths::Ball);
    EXPECT_EQ(bench.hub().newMoney(), 100.f);
    EXPECT_EQ(bench.upgrades().ReturnUpgradeLevel(UpgradePaths::Ball), level);
    EXPECT_EQ(bench.supply().totalBallCount(), supply);
    EXPECT_EQ(bench.events, Events{});
    EXPECT_EQ(bench.w.world.log().Errors(),
              std::vector<std::string>{"UpgradeController.UpgradeGivenValue(Ball): refused, " + std::string(c.why) +
                                       "; nothing was spent"});
  }
}

}  // namespace

/*
 * Checks how UpgradeController turns upgrade records and stored levels into prices, without making
 * a purchase. Each test stores a level if it needs one, supplies records in code or from a JSON
 * template, and steps a frame so that start-up computes the costs. ReturnCost then gives the
 * computed price and ReturnUpgradeLevel the stored level, two values that can differ until the
 * next repricing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/RoutesAndBoardsWorld.h"
#include "game/economy/UpgradeController.h"
#include "platform/prefs/Prefs.h"
#include "support/World.h"

using DefaultNamespace::UpgradePaths;
using testing_support::World;

namespace {

// Records are assigned before the caller's first Step, because start-up works out the costs from
// them. The world owns the controller, so the returned reference must not outlive it.
UpgradeController& ControllerWith(World& world, std::vector<PachinkoUpgrade> records) {
  auto* controller = world.Create("BoardController").AddComponent<UpgradeController>();
  controller->pachinkoUpgrades = std::move(records);
  return *controller;
}

TEST(UpgradePricesTest, ThePriceGrowsGeometricallyWithTheStoredLevel) {
  struct Case {
    int storedLevel;
    float price;
  };
  for (const Case c : {Case{1, 10}, Case{2, 15}, Case{3, 22.5f}, Case{4, 33.75f}}) {
    SCOPED_TRACE("level " + std::to_string(c.storedLevel));
    World world;
    engine::Prefs::SetInt("Income", c.storedLevel);
    UpgradeController& controller = ControllerWith(world, {{UpgradePaths::Income, 0, 10, 1.5f}});
    world.Step();
    EXPECT_EQ(controller.ReturnCost(UpgradePaths::Income), c.price);
    EXPECT_EQ(controller.ReturnUpgradeLevel(UpgradePaths::Income), c.storedLevel);
  }
}

// A missing key reads as level 1, where the multiplier has no effect yet, so Board costs 50 and
// not 150.
TEST(UpgradePricesTest, AFreshInstallHasEveryPathAtLevelOneAndItsStartingPrice) {
  World world;
  UpgradeController& controller = ControllerWith(
      world, {{UpgradePaths::Board, 0, 50, 3}, {UpgradePaths::Ball, 0, 5, 2}, {UpgradePaths::Income, 0, 10, 1.5f}});
  world.Step();
  for (const auto& [path, price] : {std::pair{UpgradePaths::Board, 50.f}, std::pair{UpgradePaths::Ball, 5.f},
                                    std::pair{UpgradePaths::Income, 10.f}}) {
    SCOPED_TRACE(std::string(DefaultNamespace::NameOf(path)));
    EXPECT_EQ(controller.ReturnUpgradeLevel(path), 1);
    EXPECT_EQ(controller.ReturnCost(path), price);
    EXPECT_FALSE(engine::Prefs::HasKey(DefaultNamespace::NameOf(path))) << "reading writes nothing";
  }
}

// The record is looked up before the level counts: without one, both queries return 0 even though
// the store holds level 4 for Ball.
TEST(UpgradePricesTest, APathWithoutARecordHasPriceAndLevelZero) {
  World world;
  engine::Prefs::SetInt("Ball", 4);  // a stored level does not make a record
  UpgradeController& controller = ControllerWith(world, {{UpgradePaths::Board, 0, 50, 3}});
  world.Step();
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Ball), 0.f);
  EXPECT_EQ(controller.ReturnUpgradeLevel(UpgradePaths::Ball), 0);
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Board), 50.f);
}

// The level is live but the cost is cached. Storing 3 changes the level at once, while the cost
// stays 10 until it is recomputed as 10 x 1.5 x 1.5 = 22.5.
TEST(UpgradePricesTest, LevelsAreReadFromTheStoreOnEveryAccess) {
  World world;
  UpgradeController& controller = ControllerWith(world, {{UpgradePaths::Board, 0, 10, 1.5f}});
  world.Step();
  engine::Prefs::SetInt("Board", 3);
  EXPECT_EQ(controller.ReturnUpgradeLevel(UpgradePaths::Board), 3);
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Board), 10.f) << "prices follow at the next start or purchase";
  controller.UpdateAllCostsOnStart();
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Board), 22.5f);
}

// Records as authored: the path by member name, a cost typed in the file is dropped.
TEST(UpgradePricesTest, RecordsReadFromAFileIgnoreAnAuthoredCost) {
  routes_test::GameAssetWorld w;
  w.WriteTemplate("Upgrades", R"({"objects": [{"name": "BoardController", "components": [
    {"type": "UpgradeController", "pachinkoUpgrades": [
      {"path": "Income", "cost": 999, "startingValue": 10, "multiplier": 1.5},
      {"path": "Ball", "startingValue": 5, "multiplier": 2}]}]}]})");
  // Level 2 makes the computed price 10 x 1.5 = 15, which differs from both the authored 999 and
  // the starting value, so neither can pass by accident.
  engine::Prefs::SetInt("Income", 2);
  UpgradeController& controller = *w.Build("Upgrades").GetComponent<UpgradeController>();
  w.world.Step();
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Income), 15.f);
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Ball), 5.f);
  EXPECT_EQ(controller.ReturnCost(UpgradePaths::Board), 0.f);
}

// One bad name rejects the whole template: loading returns null and logs a single error that gives
// the position of the value inside the JSON.
TEST(UpgradePricesTest, AnUnknownPathNameFailsTheFileNamingIt) {
  routes_test::GameAssetWorld w;
  w.WriteTemplate("Upgrades", R"({"objects": [{"name": "BoardController", "components": [
    {"type": "UpgradeController", "pachinkoUpgrades": [{"path": "Coins", "startingValue": 10}]}]}]})");
  EXPECT_EQ(w.library.LoadTemplate("Upgrades"), nullptr);
  // Asserted rather than expected, because front() on an empty list is undefined.
  ASSERT_EQ(w.world.log().Errors().size(), 1u);
  EXPECT_NE(w.world.log().Errors().front().find("/objects/0/components/0/pachinkoUpgrades/0/path: UpgradePaths has no "
                                                "member 'Coins'"),
            std::string::npos)
      << w.world.log().Errors().front();
}

}  // namespace

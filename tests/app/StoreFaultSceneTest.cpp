// The main scene on a store that another process holds locked for a while: play goes on at
// full speed on the values in memory, the wallet grows, one warning is logged, and the frames
// write everything back once the lock is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "app/MainSceneFixture.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using DefaultNamespace::UpgradePaths;
using testing::HasSubstr;
using testing::SizeIs;

class StoreFaultSceneTest : public scene_testing::MainScene {};

TEST_F(StoreFaultSceneTest, ALockedStoreKeepsTheWalletGrowingAndTheFramesWriteItBack) {
  GameSession& game = StartSession();
  game.RunFrames(3);
  NoTemplateActionManager& hub = *game.hub();
  hub.EarnMoney(40);
  const std::filesystem::path file = DataFolder() / "prefs.sqlite3";

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  for (int catchNumber = 0; catchNumber < 200; ++catchNumber) {
    hub.EarnMoney(1.5f);
    game.Frame();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "no frame waits for the lock";
  EXPECT_EQ(hub.newMoney(), 340.f) << "the wallet grows while the file is locked";
  game.upgrades()->UpgradeGivenValue(UpgradePaths::Ball);
  const float afterPurchase = hub.newMoney();
  EXPECT_LT(afterPurchase, 340.f);
  ASSERT_THAT(log_.Warnings(), SizeIs(1));
  EXPECT_THAT(log_.Warnings().front(), HasSubstr("cannot be written (database is locked)"));
  EXPECT_TRUE(game.store().HasUnwritten());

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (game.store().HasUnwritten() && std::chrono::steady_clock::now() < deadline) game.Frame();
  EXPECT_FALSE(game.store().HasUnwritten()) << "written back within a few retries";
  EXPECT_TRUE(log_.Errors().empty());

  StartSession();  // a restart reads what was written back
  EXPECT_EQ(session().hub()->newMoney(), afterPurchase);
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(UpgradePaths::Ball), 2);
  EXPECT_EQ(engine::Prefs::GetInt("total_ball_key"), 3);
}

}  // namespace

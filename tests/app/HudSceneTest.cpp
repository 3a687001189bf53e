// The HUD of the shipped main scene: purchases through the real upgrade buttons with the design
// event they write, the first-run hint, the bonus offer at start and a tap on a bonus-ball trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainSceneFixture.h"
#include "game/board/BallCatcher.h"
#include "game/board/BoardLevelController.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/bonus/BonusBallTriggerSpawner.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradePunch.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/registry/Json.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/render/TextMesh.h"
#include "platform/text/DeviceLocale.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/UITextMesh.h"
#include "platform/window/ScopedEnvironment.h"
#include "support/FirstFrameHook.h"

namespace {

using DefaultNamespace::UpgradePaths;

class HudSceneTest : public scene_testing::MainScene {
 protected:
  void StartFirstRun() {
    StartSession();
    RunSeconds(0.2);  // past the buttons' first price read at the end of the first frame
  }

  UpgradeButton& ButtonFor(UpgradePaths path) {
    for (UpgradeButton* b : session().engine().scene().FindComponents<UpgradeButton>())
      if (b->UpgradePath() == path) return *b;
    ADD_FAILURE() << "no UpgradeButton for " << DefaultNamespace::NameOf(path);
    throw std::runtime_error("missing button");
  }

  std::vector<std::string> DesignEventLines() {
    std::vector<std::string> lines;
    std::ifstream in(session().DesignEventsFile());
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }

  // Stores a balance and announces it, as every change of the wallet does.
  void SetWallet(float money) {
    session().hub()->setNewMoney(money);
    session().hub()->MoneyChanged.Raise(money);
  }

  engine::GameObject* Hint() { return session().engine().scene().FindObject("Tutorial Hint"); }
};

// A gain and a click in the very first frame, before the buttons' end-of-frame read, are
// checked against the real prices: no button opens for a balance below its price, none sells.
TEST_F(HudSceneTest, InTheFirstFrameTheButtonsAlreadyCheckTheRealPrices) {
  StartSession();  // built; its first frame has not run
  std::vector<std::string> seen;
  ButtonFor(UpgradePaths::Board).gameObject().AddComponent<testing_support::FirstFrameHook>([&] {
    SetWallet(1);  // below every first price
    for (UpgradePaths path : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income}) {
      UpgradeButton& upgradeButton = ButtonFor(path);
      seen.push_back(std::string(DefaultNamespace::NameOf(path)) +
                     (upgradeButton.Cost() == session().upgrades()->ReturnCost(path) ? " priced" : " unpriced") +
                     (upgradeButton.GetComponent<engine::Button>()->Interactable() ? " open" : " locked"));
      upgradeButton.UpgradeValue();
    }
  });
  session().Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"Board priced locked", "Ball priced locked", "Income priced locked"}));
  for (UpgradePaths path : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income})
    EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(path), 1) << DefaultNamespace::NameOf(path);
  EXPECT_EQ(session().hub()->newMoney(), 1.f) << "nothing was sold";
}

class HudPurchaseTest : public HudSceneTest, public ::testing::WithParamInterface<UpgradePaths> {};

TEST_P(HudPurchaseTest, ExactlyEnoughMoneyBuysThroughTheButtonAndWritesTheDesignEvent) {
  const UpgradePaths path = GetParam();
  StartFirstRun();
  UpgradeButton& upgradeButton = ButtonFor(path);
  engine::Button& button = *upgradeButton.GetComponent<engine::Button>();
  const int levelBefore = session().upgrades()->ReturnUpgradeLevel(path);
  const float price = session().upgrades()->ReturnCost(path);
  ASSERT_EQ(upgradeButton.Cost(), price) << "the button shows the controller's price";

  // A cent short: the button is greyed and a click buys nothing.
  SetWallet(price - 0.01f);
  EXPECT_FALSE(button.Interactable());
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(path), levelBefore);

  SetWallet(price);
  ASSERT_TRUE(button.Interactable());
  ASSERT_TRUE(button.Click());
  EXPECT_EQ(session().hub()->newMoney(), 0.f);
  EXPECT_EQ(session().store().GetFloat("money_new", -1.f), 0.f);
  EXPECT_EQ(session().upgrades()->ReturnUpgradeLevel(path), levelBefore + 1);
  EXPECT_FALSE(button.Interactable()) << "nothing is left for the next price";

  const std::vector<std::string> lines = DesignEventLines();
  ASSERT_EQ(lines.size(), 1u) << session().DesignEventsFile();
  const engine::Json event = engine::Json::parse(lines[0]);
  EXPECT_EQ(event["name"], "Upgrade: " + std::string(DefaultNamespace::NameOf(path)));
  EXPECT_EQ(event["value"].get<float>(), static_cast<float>(levelBefore));
  EXPECT_EQ(session().DesignEventsWritten(), 1u);

  // The purchase moment: the bought button swells and springs back; the others stay still.
  RunSeconds(0.1);
  for (UpgradePaths other : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income}) {
    const UpgradePunch* punch = ButtonFor(other).GetComponent<UpgradePunch>();
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->IsPunching(), other == path) << DefaultNamespace::NameOf(other);
  }
  EXPECT_NE(upgradeButton.transform().LocalScale().x, 1.f);
  RunSeconds(0.5);
  EXPECT_FALSE(upgradeButton.GetComponent<UpgradePunch>()->IsPunching());
  EXPECT_NEAR(upgradeButton.transform().LocalScale().x, 1.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, HudPurchaseTest,
                         ::testing::Values(UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income),
                         [](const auto& info) { return std::string(DefaultNamespace::NameOf(info.param)); });

TEST_F(HudSceneTest, TheButtonsSitOnTheInterfaceAndLeaveTheBoardFree) {
  StartFirstRun();
  engine::Scene& scene = session().engine().scene();
  for (UpgradePaths path : {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income}) {
    auto* rect = ButtonFor(path).GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(engine::UiRaycaster::ButtonAt(scene, rect->ScreenRect().Center()),
              ButtonFor(path).GetComponent<engine::Button>())
        << DefaultNamespace::NameOf(path) << " is covered by another graphic";
  }
  // The upper board, where balls are dropped, is no interface (below the top bar).
  for (float y : {0.55f, 0.7f, 0.85f})
    EXPECT_FALSE(engine::UiRaycaster::IsOverInterface(
        scene, {engine::Screen::Width() * 0.5f, engine::Screen::Height() * y}))
        << "at " << y << " of the height";
}

TEST_F(HudSceneTest, TheHintClosesOnTheFirstTapForGood) {
  StartFirstRun();
  ASSERT_NE(Hint(), nullptr) << "a first run shows the hint";
  RunSeconds(2);
  ASSERT_NE(Hint(), nullptr) << "the hint waits for a tap";
  EXPECT_EQ(session().store().GetInt("hasPassedTut", 0), 0);

  session().engine().touch().Tap(BoardPoint());
  EXPECT_TRUE(RunUntil([&] { return Hint() == nullptr; }, 1)) << "the tap closes the hint";
  EXPECT_EQ(session().store().GetInt("hasPassedTut", 0), 1);
  EXPECT_GE(journal_.Count("OnBallDropped"), 2u) << "the same tap drops a ball";

  StartSession();  // the next run, on the same data folder
  RunSeconds(0.1);
  EXPECT_EQ(Hint(), nullptr) << "a later run removes the hint at once";
}

TEST_F(HudSceneTest, AnOuterCatcherCarriesAnOfferFromTheStart) {
  StartFirstRun();
  std::vector<BallCatcher*> catchers =
      session().boards()->CurrentlyActiveBoard()->GetComponentsInChildren<BallCatcher>();
  ASSERT_GE(catchers.size(), 2u);
  std::ranges::sort(catchers, {}, [](BallCatcher* c) { return c->transform().Position().x; });
  std::vector<BallCatcher*> offered;
  for (BallCatcher* c : catchers)
    if (c->doesHaveUpgrade) offered.push_back(c);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(offered[0] == catchers.front() || offered[0] == catchers.back()) << offered[0]->gameObject().Name();
}

TEST_F(HudSceneTest, ATapOnASpawnedTriggerStartsAShower) {
  StartFirstRun();
  auto* spawner = session().engine().scene().FindComponent<BonusBallTriggerSpawner>();
  ASSERT_NE(spawner, nullptr);
  spawner->SpawnBonus();
  auto* trigger = session().engine().scene().FindComponent<BonusBallTrigger>();
  ASSERT_NE(trigger, nullptr);
  engine::Ref<engine::GameObject> triggerObject(&trigger->gameObject());
  const engine::Vector2 where = trigger->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  ASSERT_GT(where.y, engine::Screen::Height() * 0.5f) << "triggers appear in the upper half and fall";
  ASSERT_LT(where.y, engine::Screen::Height());

  const std::uint64_t before = session().record().Showers();
  session().engine().touch().Tap(where);
  RunSeconds(0.1);
  EXPECT_EQ(session().record().Showers(), before + 1);
  EXPECT_FALSE(triggerObject) << "the tapped trigger is gone";
}

// A player who already has the last board: the Board button shows its max object at start and
// stays locked however much money there is, and clicking it buys nothing.
// On a device whose locale writes a decimal comma (the app reads it from the environment at
// start), catcher values, prices and both counters write a comma.
TEST_F(HudSceneTest, CatcherValuesPricesAndCountersWriteTheDevicesDecimalSeparator) {
  window_testing::ScopedEnvironment env;
  env.Set("LC_ALL", "de_DE.UTF-8");
  engine::DeviceLocale::ApplyToNumberFormat();
  struct PointAgain {
    ~PointAgain() { engine::NumberFormat::SetDecimalSeparator('.'); }
  } pointAgain;
  std::filesystem::create_directories(DataFolder());
  engine::PreferenceStore::Open(DataFolder() / "prefs.sqlite3")->SetInt("Income", 22);  // price 12 x 1.24^21 = 1099.1
  StartFirstRun();
  SetWallet(1500);
  session().hub()->OnBallRegained.Raise(1001);

  auto textOf = [&](const char* object) {
    return session().engine().scene().FindObject(object)->GetComponent<engine::TextMesh>()->GetText();
  };
  EXPECT_EQ(textOf("Catcher 0 Value"), "$25,00") << "4 x (1 + 21 x 0.25)";
  EXPECT_EQ(textOf("Money Counter"), "$ 1,5K");
  EXPECT_EQ(textOf("Ball Counter"), "1,00K");
  UpgradeButton& income = ButtonFor(UpgradePaths::Income);
  EXPECT_EQ(income.transform().Child(1).gameObject().GetComponent<engine::UITextMesh>()->RawText(), "$1,1K") << "the price label";
}

TEST_F(HudSceneTest, WithTheLastBoardStoredTheBoardButtonShowsMaxAndStaysLocked) {
  std::filesystem::create_directories(DataFolder());
  engine::PreferenceStore::Open(DataFolder() / "prefs.sqlite3")->SetInt("Board", 5);
  StartFirstRun();
  UpgradeButton& board = ButtonFor(UpgradePaths::Board);
  engine::Button* press = board.gameObject().GetComponent<engine::Button>();
  ASSERT_NE(press, nullptr);
  EXPECT_TRUE(board.IsMax());
  bool maxShown = false;
  for (engine::Transform* child : board.transform().Children())
    if (child->gameObject().Name() == "Max") maxShown = child->gameObject().ActiveSelf();
  EXPECT_TRUE(maxShown) << "the max object is shown";
  SetWallet(1e9f);
  RunSeconds(0.1);
  EXPECT_FALSE(press->Interactable());
  press->Click();
  EXPECT_EQ(session().engine().scene().FindComponent<UpgradeController>()->ReturnUpgradeLevel(UpgradePaths::Board), 5);
  EXPECT_FLOAT_EQ(session().hub()->newMoney(), 1e9f) << "nothing was spent";
}

}  // namespace

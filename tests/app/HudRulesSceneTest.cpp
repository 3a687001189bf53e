// The rules the shipped HUD puts into words: each upgrade button's effect and level, why the
// Board button is locked during a bonus, and the balls in hand against the supply.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "app/MainSceneFixture.h"
#include "game/bonus/BonusTypes.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeInfoText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITextMesh.h"

namespace {

using DefaultNamespace::UpgradePaths;

class HudRulesSceneTest : public scene_testing::MainScene {
 protected:
  void StartPlaying() {
    StartSession();
    RunSeconds(0.3);
  }

  UpgradeButton& ButtonFor(UpgradePaths path) {
    for (UpgradeButton* b : session().engine().scene().FindComponents<UpgradeButton>())
      if (b->UpgradePath() == path) return *b;
    throw std::runtime_error("no UpgradeButton for " + std::string(DefaultNamespace::NameOf(path)));
  }
  UpgradeInfoText& InfoFor(UpgradePaths path) {
    auto* info = ButtonFor(path).GetComponent<UpgradeInfoText>();
    if (!info || !info->caption || !info->effect) throw std::runtime_error("a button without its info texts");
    return *info;
  }
  std::string Caption(UpgradePaths path) { return InfoFor(path).caption->RawText(); }
  std::string Effect(UpgradePaths path) { return InfoFor(path).effect->RawText(); }

  // Buys through the real button, with the money for it.
  void Buy(UpgradePaths path) {
    session().hub()->setNewMoney(1e9f);
    session().hub()->MoneyChanged.Raise(1e9f);
    ASSERT_TRUE(ButtonFor(path).GetComponent<engine::Button>()->Click());
    RunSeconds(0.1);
  }

  std::string TextOf(const char* object) {
    return session().engine().scene().FindObject(object)->GetComponent<engine::TextMesh>()->GetText();
  }
  // The ball counter as the player reads it: the count and the supply beside it.
  std::string BallsShown() { return TextOf("Ball Counter") + TextOf("Ball Supply"); }
};

// Each button names its path with its level and says what the next purchase gives; a purchase
// moves its own button's words on and leaves the others as they were.
TEST_F(HudRulesSceneTest, EachButtonShowsItsLevelAndWhatItGives) {
  StartPlaying();
  struct Shown {
    UpgradePaths path;
    const char* caption;
    const char* effect;
  };
  const auto expect = [&](std::initializer_list<Shown> rows, const char* when) {
    for (const Shown& row : rows) {
      EXPECT_EQ(Caption(row.path), row.caption) << when;
      EXPECT_EQ(Effect(row.path), row.effect) << when;
    }
  };
  expect({{UpgradePaths::Board, "Board 1/5", "next board"},
          {UpgradePaths::Ball, "Ball Lv 1", "+1 ball"},
          {UpgradePaths::Income, "Income Lv 1", "x1.00 \xE2\x86\x92 x1.25"}},
         "at the start");
  Buy(UpgradePaths::Income);
  Buy(UpgradePaths::Income);
  Buy(UpgradePaths::Ball);
  expect({{UpgradePaths::Board, "Board 1/5", "next board"},
          {UpgradePaths::Ball, "Ball Lv 2", "+1 ball"},
          {UpgradePaths::Income, "Income Lv 3", "x1.50 \xE2\x86\x92 x1.75"}},
         "after two Income purchases and one Ball");
  for (int board = 2; board <= 5; ++board) Buy(UpgradePaths::Board);
  expect({{UpgradePaths::Board, "Board 5/5", "all boards open"}}, "on the last board");
}

// A store holding the largest levels: each button names the level, and the Income button the
// factor of the level after it too, counted without wrapping past the largest int.
TEST_F(HudRulesSceneTest, TheLargestStoredLevelsAreNamedAsTheyAre) {
  StartPlaying();
  engine::Prefs::SetInt("Ball", std::numeric_limits<int>::max());
  engine::Prefs::SetInt("Income", std::numeric_limits<int>::max());
  RunSeconds(0.1);
  EXPECT_EQ(Caption(UpgradePaths::Ball), "Ball Lv 2147483647");
  EXPECT_EQ(Caption(UpgradePaths::Income), "Income Lv 2147483647");
  // 1 + 0.25 x (level - 1) in single precision: both levels give the same float.
  EXPECT_EQ(Effect(UpgradePaths::Income), "x536870912.00 \xE2\x86\x92 x536870912.00");
}

// While a bonus locks the Board button (money enough to buy it), the button shows its lock and
// names the bonus; the running-bonus panel on it says so too. When the bonus ends, the lock goes.
TEST_F(HudRulesSceneTest, ALockedBoardButtonShowsItsLockAndTheBonusThatHoldsIt) {
  UseAssetsWith("scenes/Main.json", R"({"type": "DoublePoint", "timer": 20}, {"type": "FreeBalls", "timer": 15})",
                R"({"type": "DoublePoint", "timer": 1}, {"type": "FreeBalls", "timer": 1})");
  StartPlaying();
  engine::GameObject& lock = *InfoFor(UpgradePaths::Board).lockObj;
  engine::Button& board = *ButtonFor(UpgradePaths::Board).GetComponent<engine::Button>();
  session().hub()->setNewMoney(1e6f);
  session().hub()->MoneyChanged.Raise(1e6f);
  ASSERT_TRUE(board.Interactable());
  EXPECT_FALSE(lock.ActiveInHierarchy());

  struct Case {
    BonusTypes kind;
    const char* effect;
  };
  for (const Case& c : {Case{BonusTypes::DoublePoint, "locked: 2x bonus"}, Case{BonusTypes::FreeBalls, "locked: free balls"}}) {
    SCOPED_TRACE(c.effect);
    session().hub()->BonusStarted.Raise(c.kind);
    RunSeconds(0.4);
    EXPECT_FALSE(board.Interactable());
    EXPECT_TRUE(lock.ActiveInHierarchy()) << "the lock shows";
    EXPECT_EQ(Effect(UpgradePaths::Board), c.effect);
    EXPECT_EQ(Caption(UpgradePaths::Board), "Board 1/5");
    EXPECT_TRUE(session().engine().scene().FindObject("Lock Note")->ActiveInHierarchy());

    RunSeconds(1.2);
    EXPECT_TRUE(board.Interactable()) << "the bonus is over";
    EXPECT_FALSE(lock.ActiveInHierarchy());
    EXPECT_EQ(Effect(UpgradePaths::Board), "next board");
  }
}

// The counter reads as balls in hand against the supply: a drop takes from the hand, a Ball
// purchase grows both, free balls show the infinite icon with no supply beside it.
TEST_F(HudRulesSceneTest, TheBallCounterShowsTheHandAgainstTheSupply) {
  UseAssetsWith("scenes/Main.json", R"({"type": "FreeBalls", "timer": 15})", R"({"type": "FreeBalls", "timer": 1})");
  StartPlaying();
  EXPECT_EQ(BallsShown(), "2/2");
  session().engine().touch().Tap(BoardPoint());
  RunSeconds(0.2);
  EXPECT_EQ(BallsShown(), "1/2");
  Buy(UpgradePaths::Ball);
  EXPECT_EQ(BallsShown(), "2/3") << "a purchase adds a ball to the hand and to the supply";

  session().hub()->BonusStarted.Raise(BonusTypes::FreeBalls);
  RunSeconds(0.2);
  EXPECT_EQ(BallsShown(), "") << "free balls: the infinite icon alone";
  RunSeconds(1.2);
  EXPECT_EQ(TextOf("Ball Supply"), "/3");
}

}  // namespace

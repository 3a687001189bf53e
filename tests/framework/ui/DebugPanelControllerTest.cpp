/*
 * Exercises a debug panel whose buttons read a level number from a text label, change it or hand
 * it to the core manager, and whose reset empties the saved game. A small helper builds the world
 * with the manager, label and panel; the step that follows lets the panel write the stored level
 * into the label. The checks then press buttons by calling the panel's methods and compare the
 * label, the manager's state, the raised actions and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/ui/DebugPanelController.h"
#include "platform/input/TouchController.h"
#include "platform/ui/Text.h"
#include "support/World.h"

using Core::UI::DebugPanelController;
using Managers::CoreManager;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

TEST(DebugPanelControllerTest, TheLabelParsesAsA32BitIntegerWithOneOptionalSignAndBlanksAround) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // The rows go up to both ends of the range: 2147483647 is read and one more is refused, not
  // wrapped or clamped. The lowest value is written as a subtraction because 2147483648 does not
  // fit an int literal.
  const std::vector<Case> cases = {
      {"7", 7},          {" -3 ", -3},       {"+12", 12},        {"\t0\n", 0},
      {"2147483647", 2147483647},            {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},          {"", std::nullopt}, {"  ", std::nullopt},
      {"1 2", std::nullopt},                 {"+-1", std::nullopt}, {"--1", std::nullopt},
      {"4a", std::nullopt},                  {"0x10", std::nullopt}, {"+", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DebugPanelController::ParseLevel(c.text), c.value) << '"' << c.text << '"';
}

// The constructor does not step the world, so a test can set a level or earn money before the
// panel starts.
struct PanelWorld {
  PanelWorld() {
    core = world.MakeCore(/*autoStart=*/true);
    label = world.Create("label").AddComponent<engine::Text>();
    panel = world.Create("panel").AddComponent<DebugPanelController>();
    panel->debugLevelLabel = label;
  }
  FrameworkWorld world;
  CoreManager* core = nullptr;
  engine::Text* label = nullptr;
  DebugPanelController* panel = nullptr;
};

TEST(DebugPanelControllerTest, ButtonsStepTheLabelJumpToItsLevelAndResetTheSavedGame) {
  PanelWorld t;
  t.core->SetLevel(4);
  t.world.Step();
  EXPECT_EQ(t.label->GetText(), "4") << "the stored level, counted from 0";
  t.panel->IncreaseDebugLevelField();
  t.panel->IncreaseDebugLevelField();
  EXPECT_EQ(t.label->GetText(), "6");
  // The label went from 4 to 6 in two steps while the manager stayed at its level; only this
  // button passes the number on.
  t.panel->GoDebugLevelField();
  EXPECT_EQ(t.core->Level(), 6);

  t.label->SetText("0");
  t.panel->DecreaseDebugLevelField();
  EXPECT_EQ(t.label->GetText(), "-1") << "no lower bound";

  t.label->SetText("level");
  for (auto button : {&DebugPanelController::IncreaseDebugLevelField, &DebugPanelController::DecreaseDebugLevelField,
                      &DebugPanelController::GoDebugLevelField})
    (t.panel->*button)();
  EXPECT_EQ(t.label->GetText(), "level") << "a label without an integer makes the buttons do nothing";
  EXPECT_EQ(t.core->Level(), 6);

  t.core->StartGame();
  ASSERT_TRUE(t.core->IsGameStarted());
  t.panel->ResetGameData();
  EXPECT_FALSE(t.core->IsGameStarted()) << "a running game is won first";
  EXPECT_EQ(t.core->Level(), 0);
  EXPECT_EQ(t.label->GetText(), "0");
}

TEST(DebugPanelControllerTest, DuringPlayTheResetAndJumpButtonsWinTheGameFirst) {
  struct Case {
    const char* button;
    void (DebugPanelController::*press)();
    std::vector<std::string> raised;
    int level;
  };
  const std::vector<Case> cases = {
      {"go", &DebugPanelController::GoDebugLevelField, {"win", "ended", "level 7"}, 7},
      {"reset", &DebugPanelController::ResetGameData, {"win", "ended", "level 0"}, 0},
  };
  for (const Case& c : cases) {
    PanelWorld t;
    // Level 3 differs from both expected results, 7 and 0, so a press that changed nothing would
    // show.
    t.core->SetLevel(3);
    t.world.Step();
    std::vector<std::string> raised;
    // Added after the step, so that nothing raised during the start gets into the record.
    t.world.actions->OnGameWin.Add([&] { raised.push_back("win"); });
    t.world.actions->OnGameEnded.Add([&] { raised.push_back("ended"); });
    t.world.actions->OnLevelChanged.Add([&](int level) { raised.push_back("level " + std::to_string(level)); });
    t.core->StartGame();
    // The blanks check that the jump accepts them. The reset must ignore the label and end at
    // level 0 although it says 7.
    t.label->SetText(" 7 ");
    (t.panel->*c.press)();
    // The order matters: the game is won and ended before the level changes, and the level changes
    // only once, straight to the target.
    EXPECT_EQ(raised, c.raised) << c.button;
    EXPECT_FALSE(t.core->IsGameStarted()) << c.button;
    EXPECT_EQ(t.core->Level(), c.level) << c.button;
    EXPECT_TRUE(t.world.log().Errors().empty()) << c.button;
  }
  PanelWorld t;
  t.core->EarnMoney(40);
  t.world.Step();
  t.panel->ResetGameData();
  EXPECT_EQ(t.core->Money(), 0) << "the reset empties the saved game";
  const std::vector<std::string> infos = t.world.log().Texts(engine::LogSeverity::Info);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Save data cleared!"), infos.end());
}

TEST(DebugPanelControllerTest, WithoutACoreManagerTheButtonsWarnOnceAndDoNothing) {
  // The plain world gets just a label and a panel, so there is no core manager to find.
  World world;
  auto* label = world.Create("label").AddComponent<engine::Text>();
  label->SetText("3");
  auto* panel = world.Create("panel").AddComponent<DebugPanelController>();
  panel->debugLevelLabel = label;
  world.Step();
  panel->GoDebugLevelField();
  panel->ResetGameData();
  // Without a manager the reset does not write 0 into the label either.
  EXPECT_EQ(label->GetText(), "3");
  EXPECT_FALSE(world.log().Warnings().empty());
}

}  // namespace

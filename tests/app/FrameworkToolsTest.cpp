// The framework's tools on the command line and in the state file: the action list of a scene,
// the development run's test level, and the game cycle's state at the end of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BuildVersionText.h"
#include "app/CommandLine.h"
#include "app/GameState.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/window/FrameRate.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Runs the application inside the test process with string streams for its output and error text,
// and returns its exit code.
int RunApp(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  // ASSERT_EQ cannot be used in a function that returns a value, so a parse error is recorded as a
  // failure and the run still goes ahead.
  EXPECT_EQ(error, "");
  std::ostringstream o, e;
  const int code = App(options, o, e).Run();
  out = o.str();
  err = e.str();
  return code;
}

// The whole output is compared, so the order of the actions and the kind beside each name are both
// part of the check.
TEST(ListActions, TheMainSceneListsTheStandardActionsThenTheHubsWithTheirKinds) {
  testing_support::LogCapture log;
  std::string out, err;
  ASSERT_EQ(RunApp({"--list-actions", "Main"}, out, err), 0) << err;
  EXPECT_EQ(out,
            "OnGameStarted Void\nOnGameEnded Void\nOnNewLevelLoaded Void\nOnGameLost Void\nOnGameWin Void\n"
            "OnGameRestarted Void\nOnLevelChanged Int\nOnMoneyChanged Int\n"
            "OnBallDropped Int\nOnBallRegained Int\nBoardUpdated Void\nIncomeUpdated Void\nMoneyChanged Float\n"
            "MoneyGained Float\nBonusBallTriggered Void\nMaxBoardReached Void\nBonusEnded Void\nButtonClicked Void\n")
      << "BonusStarted carries an enumeration and is not bindable";
  EXPECT_EQ(err, "");
}

TEST(ListActions, ScenesWithoutAnActionManagerOrThatCannotBeReadAreNamed) {
  testing_support::LogCapture log;
  struct Case {
    const char* scene;
    std::string error;
  };
  // The last two fail at different points: "Nowhere" is a possible name whose file is looked for,
  // while "../Main" is turned down as a name.
  const std::vector<Case> cases = {
      {"Boot", "pegfall: the scene 'Boot' has no ActionManager, so no action can be bound by name\n"},
      {"Nowhere", "pegfall: the scene 'Nowhere' could not be loaded: there is no scene 'Nowhere' (no file assets/scenes/Nowhere.json)\n"},
      {"../Main", "pegfall: the scene '../Main' could not be loaded: '../Main' is not a scene name\n"},
  };
  // A failed listing exits with 1 and writes only to the error stream, so a script reading the
  // output gets no partial list.
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunApp({"--list-actions", c.scene}, out, err), 1) << c.scene;
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(out, "");
  }
}

TEST(ListActions, TheHubsActionsAreTypedByNameInTheRealMainScene) {
  testing_support::LogCapture log;
  GameSession session({});
  std::string error;
  ASSERT_TRUE(session.Open(error, GameSession::Entry::Main)) << error;
  Managers::ActionManager* actions = Managers::ActionManager::Instance().Get();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->GetActionType("MoneyGained"), Core::Enums::EventTypes::Float);
  // Empties the log so that the comparison below sees just the error from the next lookup.
  log.Clear();
  // Void is also the type of real actions such as OnGameStarted, so the result alone does not show
  // that the name is unknown; the logged error does.
  EXPECT_EQ(actions->GetActionType("BonusStarted"), Core::Enums::EventTypes::Void);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Action not found: BonusStarted"});
  // Bound by name, a listener hears the hub's total after a gain.
  std::vector<float> heard;
  ASSERT_EQ(actions->AddListenerToAction("MoneyGained", Managers::Callback<float>([&](float v) { heard.push_back(v); }),
                                         nullptr),
            Managers::ActionManager::BindResult::Bound);
  // The total starts at 0, so gains of 3 and 2 are heard as 3 and 5. A listener given the gain
  // itself would hear 3 and 2.
  session.hub()->EarnMoney(3);
  session.hub()->EarnMoney(2);
  EXPECT_EQ(heard, (std::vector<float>{3, 5}));
}

// The framework's part of the state file, on the level scene and on the board game's.
struct FrameworkStateTest : ::testing::Test {
  // Both settings are static and outlive a test. Resetting them in the destructor also covers a
  // test that a failed ASSERT left early, so the next one starts without a forced level.
  ~FrameworkStateTest() override {
    Managers::LevelManager::SetDevelopmentRun(false);
    engine::FrameRate::Reset();
  }
  testing_support::LogCapture log;
};

TEST_F(FrameworkStateTest, TheLevelScenesCycleIsInTheStateFile) {
  GameSession session({});
  std::string error;
  ASSERT_TRUE(session.OpenScene("Levels", error)) << error;
  session.RunFrames(300);  // long enough for the frame-time average to settle
  Managers::CoreManager* core = Managers::CoreManager::Instance().Get();
  ASSERT_NE(core, nullptr);
  // The state is taken after these three calls: 25 earned from nothing gives the money, and one
  // step up from level 0 gives level 1. Winning leaves "gameStarted" true.
  core->EarnMoney(25);
  core->WinGame();
  core->IncreaseLevel();
  const engine::Json state = GameState::Of(session).ToJson()["framework"];
  EXPECT_EQ(state["gameStarted"], true);
  EXPECT_EQ(state["level"], 1);
  EXPECT_EQ(state["money"], 25);
  EXPECT_EQ(state["activeLevel"], "Canyon");
  // The state is const, and indexing a const array past its end is undefined, so the size must
  // hold before the lines are read.
  ASSERT_EQ(state["stats"].size(), 3u);
  EXPECT_EQ(state["stats"][0], "v " + BuildVersionText::Version());
  EXPECT_EQ(state["stats"][1], "Gameplay is started: True");
  // 1000 ms / 60 is 16.67, shown with one decimal.
  EXPECT_EQ(state["stats"][2], "16.7 ms (60 fps)") << "headless frames last 1/60 s";
}

TEST_F(FrameworkStateTest, TheTestLevelFlagForcesTheLevelEntry) {
  // Set before the scene is opened, so that the level choice can see it. With entry 2 the active
  // level is "Summit", where the test above, without the flag, gets "Canyon".
  Managers::LevelManager::SetDevelopmentRun(true, 2);
  GameSession session({});
  std::string error;
  ASSERT_TRUE(session.OpenScene("Levels", error)) << error;
  session.RunFrames(3);
  EXPECT_EQ(GameState::Of(session).ToJson()["framework"]["activeLevel"], "Summit");
}

TEST_F(FrameworkStateTest, AHeadlessRunOfTheBoardGameWritesTheStoredFrameworkValues) {
  testing_support::TempFolder temp("pegfall-framework-state");
  const std::filesystem::path file = temp.Path() / "state.json";
  std::string out, err;
  // A data folder of its own keeps progress saved by other runs out of the values compared below.
  ASSERT_EQ(RunApp({"--headless", "--frames", "5", "--data-dir", (temp.Path() / "d").string(), "--state-file", file.string()},
                out, err),
            0)
      << err;
  std::ifstream in(file);
  engine::Json state = engine::Json::parse(in)["framework"];
  EXPECT_EQ(state["camera"], nullptr) << "no camera rig";
  EXPECT_TRUE(state["screens"].is_array());
  EXPECT_TRUE(state["texts"].is_array());
  // These three are checked loosely above and then removed, so that the rest can be compared as
  // one object. A key added to this part of the state file makes that comparison fail until it is
  // listed here.
  for (const char* interfaceKey : {"camera", "screens", "texts"}) state.erase(interfaceKey);
  EXPECT_EQ(state, (engine::Json{{"gameStarted", false},
                                 {"level", 0},
                                 {"money", 0},
                                 {"activeLevel", nullptr},
                                 {"stats", engine::Json::array()}}))
      << "the main scene has no core game state of its own";
}

}  // namespace

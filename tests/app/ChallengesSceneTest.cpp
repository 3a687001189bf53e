// The Challenges mode played through its real scene, headless, with injected taps.
#include <cstdio>
#include <sstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/ChallengesScene.h"
#include "app/PlaySummary.h"
#include "framework/managers/ActionManager.h"
#include "framework/ui/LoadingScreen.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/input/Key.h"
#include "support/LoopbackServer.h"

using Managers::CameraManager;
using Status = Managers::CameraManager::CameraStatus;

namespace challenge_testing {
namespace {

class ChallengesSceneTest : public ChallengesScene {};

TEST_F(ChallengesSceneTest, ATapStartsLevelOneAfterACountdownAndAWinShowsTheWinPanelAndPays) {
  Open();
  EXPECT_EQ(LevelName(), "Challenge01");
  EXPECT_TRUE(Shown("Start Hint"));
  EXPECT_FALSE(Shown("Play Level"));
  EXPECT_EQ(TextOf("Start Level"), "Level 1");
  EXPECT_EQ(Camera(), Status::StartCamera);
  EXPECT_FALSE(Core().IsGameStarted()) << "the level waits for a tap";

  TapBoard();
  ASSERT_TRUE(RunUntil([] { return Core().IsGameStarted(); }, 1));
  EXPECT_FALSE(Shown("Start Hint"));
  EXPECT_TRUE(Shown("Play Level"));
  EXPECT_TRUE(Shown("Tutorial Hint")) << "the first level's data asks for the tutorial";
  EXPECT_EQ(Camera(), Status::InGameCamera);
  EXPECT_EQ(TextOf("Balls Left"), "balls 6");
  EXPECT_EQ(TextOf("Goal"), "goal $6");

  // The count-down shows 3, 2, 1; taps meanwhile drop nothing.
  std::vector<std::string> shown;
  RunUntil([&] {
    const std::string text = Shown("Countdown") ? TextOf("Countdown") : "";
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    if (text == "2" && Play().BallsLeft() == 6 && Play().BallsInFlight() == 0) TapBoard();
    return Play().CanDrop();
  }, 4);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(Play().BallsLeft(), 6) << "no ball during the count-down";
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_EQ(TextOf("Level Money"), "$0");
  EXPECT_EQ(TextOf("Total Money"), "total $0") << "shown from the start of play";

  EXPECT_EQ(Haptics(engine::HapticPreset::Success), 0);
  ASSERT_TRUE(PlayAiming(60)) << "level 1 is won by aiming";
  EXPECT_GE(Haptics(engine::HapticPreset::Success), 1) << "the win is felt";
  EXPECT_EQ(Sounds("chime"), 1u) << "and heard";
  EXPECT_EQ(Haptics(engine::HapticPreset::Failure), 0);
  EXPECT_TRUE(Shown("Win Panel"));
  EXPECT_FALSE(Shown("Fail Panel"));
  EXPECT_FALSE(Shown("Play Level"));
  EXPECT_FALSE(Shown("Tutorial Hint")) << "a win hides the tutorial";
  EXPECT_EQ(Camera(), Status::WinCamera);
  const int paid = Stored("main_money");
  EXPECT_GE(paid, 6) << "the win pays the level money";
  EXPECT_EQ(TextOf("Win Reward"), "+$" + std::to_string(paid));
  EXPECT_EQ(TextOf("Wallet"), "$" + std::to_string(paid));
  EXPECT_EQ(Game().LevelMoney(), 0) << "moved into the saved money";
  EXPECT_EQ(Core().Level(), 0) << "the level rises only on Next";
  // The main game's own progress is not touched by challenge play.
  for (const char* key : {"money_new", "total_ball_key", "first_session"}) EXPECT_FALSE(session().store().HasKey(key)) << key;
  EXPECT_TRUE(RunUntil([] { return ChallengeSession::Instance()->coinFlow->CoinsArrived() > 0; }, 3)) << "coins fly to the money";
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
  // Opened without the boot, the scene's own remote settings are empty: the touch tools say once
  // that their switch was not served (and stay on); nothing else warns.
  EXPECT_EQ(log_.Warnings(), std::vector<std::string>{"Key not found: touchToolsEnabled"});
}

TEST_F(ChallengesSceneTest, NextLoadsLevelTwoBehindTheLoadingScreenAndAQuitResumesThere) {
  Open();
  StartLevel();
  ASSERT_TRUE(PlayAiming(60));
  TapOn("Next Button");
  RunSeconds(0.1);
  EXPECT_TRUE(Shown("Win Panel")) << "the loading screen covers the board first";
  ASSERT_TRUE(RunUntil([&] { return LevelName() == "Challenge02"; }, 2));
  EXPECT_EQ(Stored("game_level"), 1);
  EXPECT_FALSE(Shown("Win Panel"));
  EXPECT_TRUE(Shown("Start Hint"));
  EXPECT_EQ(TextOf("Start Level"), "Level 2");
  EXPECT_EQ(Camera(), Status::StartCamera);
  EXPECT_EQ(Play().BallsLeft(), 6);
  RunSeconds(0.5);
  EXPECT_FALSE(Core().IsGameStarted());

  const int money = Stored("main_money");
  Close();
  Open();
  EXPECT_EQ(LevelName(), "Challenge02") << "a restart resumes at the stored level";
  EXPECT_EQ(TextOf("Start Level"), "Level 2");
  EXPECT_EQ(TextOf("Wallet"), "$" + std::to_string(money));
  StartLevel();
  EXPECT_EQ(TextOf("Play Level"), "Level 2");
  EXPECT_EQ(TextOf("Total Money"), "total $" + std::to_string(money)) << "saved money plus none won yet";
  EXPECT_FALSE(Shown("Tutorial Hint")) << "only the first level has the tutorial";
}

// A level change that lands while Next's loading screen fades in (from the debug panel, opened
// with four fingers) is where play goes on: Next's own change, due once the fade is over, is
// dropped, so the level is neither skipped nor loaded twice.
TEST_F(ChallengesSceneTest, ALevelChangeDuringNextsFadeIsNotFollowedByNextsOwn) {
  struct Case {
    const char* what;
    std::vector<const char*> taps;  // on the debug panel, while the fade runs
    int level;
    const char* loaded;
  };
  const Case cases[] = {
      {"a jump to level 3", {"Debug Increase", "Debug Increase", "Debug Go"}, 2, "Challenge03"},
      {"a reset of the saved game", {"Debug Reset"}, 0, "Challenge01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    std::filesystem::remove_all(temp_.Path() / "data");
    Open();
    StartLevel();
    ASSERT_TRUE(PlayAiming(60));
    engine::TouchInput& touch = session().engine().touch();
    for (int finger = 0; finger < 4; ++finger) {
      touch.PressFinger(finger, {engine::Screen::Width() * (0.2f + 0.2f * finger), engine::Screen::Height() * 0.3f});
      session().RunFrames(1);
    }
    for (int finger = 0; finger < 4; ++finger) touch.ReleaseFinger(finger);
    session().RunFrames(1);
    ASSERT_TRUE(Shown("Debug Panel"));
    int loads = 0;
    Managers::ActionManager::Instance()->OnNewLevelLoaded.Add([&loads] { ++loads; });
    TapOn("Next Button");
    session().RunFrames(2);
    for (const char* name : c.taps) {
      TapOn(name);
      session().RunFrames(2);
    }
    RunSeconds(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Stored("game_level"), c.level);
    EXPECT_EQ(LevelName(), c.loaded);
    EXPECT_TRUE(Shown("Start Hint"));
    EXPECT_FALSE(Shown("Win Panel"));
  }
}

// A level loaded twice while the start screen waits leaves it a second finger handler, so a finger
// on the board behind the win panel starts play again; Next is then refused (no level change
// during play). The loading screen that Next faded in lifts again and the restarted play goes on:
// the board is not left covered with every button dead.
TEST_F(ChallengesSceneTest, ANextThatIsRefusedLiftsTheLoadingScreenAgain) {
  Open();
  int loads = 0;
  Managers::ActionManager::Instance()->OnNewLevelLoaded.Add([&loads] { ++loads; });
  Core().SetLevel(0);  // a second load of level 1 while the start screen shows, as a debug jump makes
  ASSERT_EQ(loads, 1);
  StartLevel();
  ASSERT_TRUE(PlayAiming(60));
  ASSERT_TRUE(Shown("Win Panel"));
  // A finger on the board beside the panel.
  engine::Vector2 beside{0, engine::Screen::Height() * 0.45f};
  while (beside.x < engine::Screen::Width() && engine::UiRaycaster::IsOverInterface(session().engine().scene(), beside))
    beside.x += 10;
  session().engine().touch().Tap(beside);
  session().RunFrames(2);
  ASSERT_TRUE(Core().IsGameStarted()) << "the start screen's second handler heard the finger";
  log_.Clear();
  TapOn("Next Button");
  RunSeconds(2);
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{Managers::CoreManager::kLevelDuringPlay});
  EXPECT_EQ(Core().Level(), 0);
  EXPECT_FALSE(Core::UI::LoadingScreen::Instance()->FadedIn());
  EXPECT_NEAR(Core::UI::LoadingScreen::Instance()->CurrentAlpha(), 0, 1e-3);
  EXPECT_FALSE(Shown("Win Panel"));
  EXPECT_TRUE(RunUntil([&] { return Play().CanDrop() || Shown("Fail Panel") || Shown("Win Panel"); }, 5))
      << "play goes on: taps drop the balls left, or, with none left, the level ends and its buttons work";
}

TEST_F(ChallengesSceneTest, ALossShowsTheFailPanelAndRestartReplaysTheSameLevel) {
  // Level 1 with a goal out of reach.
  UseAssetsWith("templates/Challenge01.json", "\"moneyGoal\": 6", "\"moneyGoal\": 1000");
  Open();
  StartLevel();
  ASSERT_TRUE(RunUntil([&] {
    if (Play().CanDrop() && Play().BallsInFlight() < 2) TapBoard();
    return !Core().IsGameStarted();
  }, 60)) << "out of balls";
  EXPECT_EQ(Play().BallsLeft(), 0);
  EXPECT_EQ(Play().BallsInFlight(), 0) << "the loss waits for the last ball";
  EXPECT_TRUE(Shown("Fail Panel"));
  EXPECT_FALSE(Shown("Win Panel"));
  EXPECT_EQ(Camera(), Status::LostCamera);
  EXPECT_GE(Haptics(engine::HapticPreset::Failure), 1) << "the loss is felt";
  EXPECT_EQ(Sounds("buzz"), 1u) << "and heard";
  EXPECT_EQ(Sounds("chime"), 0u);
  EXPECT_EQ(Stored("main_money"), -1) << "a loss pays nothing";
  EXPECT_GT(Game().LevelMoney(), 0) << "the catches were counted";

  TapOn("Restart Button");
  ASSERT_TRUE(RunUntil([&] { return Shown("Start Hint"); }, 2));
  EXPECT_EQ(LevelName(), "Challenge01");
  EXPECT_EQ(Core().Level(), 0);
  EXPECT_FALSE(Shown("Fail Panel"));
  EXPECT_EQ(Game().LevelMoney(), 0);
  EXPECT_EQ(Play().BallsLeft(), 6);
  EXPECT_EQ(Camera(), Status::StartCamera);
  StartLevel();
  EXPECT_EQ(Camera(), Status::InGameCamera);
}

TEST_F(ChallengesSceneTest, BallsStillFallingAfterTheWinPayNothingMore) {
  Open();
  StartLevel();
  DropAllQuickly();
  ASSERT_EQ(Camera(), Status::WinCamera) << "every catcher of level 1 pays: six balls reach the goal of 6";
  const int paid = Stored("main_money");
  RunSeconds(6);  // the balls dropped after the winning one land meanwhile
  EXPECT_EQ(Play().BallsInFlight(), 0);
  EXPECT_EQ(Stored("main_money"), paid);
  EXPECT_EQ(Game().LevelMoney(), 0);
  EXPECT_EQ(TextOf("Win Reward"), "+$" + std::to_string(paid));
}

TEST_F(ChallengesSceneTest, ABallLongerInFlightThanItsLifetimeIsTakenOffAndTheLossWaitsForTheLast) {
  UseAssetsWith("scenes/Challenges.json", "\"ballLifetime\": 15", "\"ballLifetime\": 1");
  Open();
  StartLevel();
  const double lastDrop = DropAllQuickly();
  EXPECT_EQ(Camera(), Status::LostCamera);
  EXPECT_EQ(Game().LevelMoney(), 0) << "no ball reached a catcher within a second";
  EXPECT_EQ(Play().BallsLeft(), 0);
  EXPECT_EQ(Play().BallsInFlight(), 0);
  EXPECT_GE(engine::Time::Clock() - lastDrop, 1.0) << "the loss came once the last ball was taken off";
  EXPECT_TRUE(Shown("Fail Panel"));
}

// The main game's progress, as its own keys in the store hold it.
std::string MainProgress(engine::PreferenceStore& store) {
  std::string text = "money_new=" + std::to_string(store.GetFloat("money_new", -1));
  for (const char* key : {"total_ball_key", "Board", "Ball", "Income", "hasPassedTut"})
    text += std::string(" ") + key + "=" + std::to_string(store.GetInt(key, -1));
  return text;
}

TEST_F(ChallengesSceneTest, TheMainGamesButtonOpensChallengesAndBackReturnsWithItsProgressUntouched) {
  GameSession& game = OpenFromBoot();
  game.engine().touch().Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f});  // a ball in main play
  RunSeconds(4);
  const std::string before = MainProgress(game.store());
  ASSERT_EQ(before.find("money_new=-1"), std::string::npos) << "the main game has earned: " << before;
  TapOn("Challenges Button");
  ASSERT_TRUE(RunUntil([&] { return game.engine().scene().Name() == "Challenges"; }, 1)) << game.engine().scene().Name();
  RunSeconds(0.2);
  StartLevel();
  ASSERT_TRUE(PlayAiming(60));
  EXPECT_GT(Stored("main_money"), 0);
  EXPECT_EQ(MainProgress(game.store()), before) << "challenge play writes none of the main game's keys";
  TapOn("Back Button");
  ASSERT_TRUE(RunUntil([&] { return game.engine().scene().Name() == "Main"; }, 1));
  RunSeconds(0.5);
  EXPECT_EQ(MainProgress(game.store()), before);
  EXPECT_NE(game.hub(), nullptr) << "the main game plays on";
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

TEST_F(ChallengesSceneTest, TheLevelOrderAndRepeatPointServedRemotelyApply) {
  testing_support::LoopbackServer server;
  const nlohmann::json settings = {{"levelFunnel", {{"levelKeys", {"Challenge03", "Challenge01", "Challenge02"}}}},
                                   {"repeatStartLevelIndex", 1}};
  server.server().Get("/production.json", [&](const auto&, auto& res) { res.set_content(settings.dump(), "application/json"); });
  ASSERT_TRUE(server.Start());
  GameSession& game = OpenFromBoot(server.Url());
  TapOn("Challenges Button");
  ASSERT_TRUE(RunUntil([&] { return game.engine().scene().Name() == "Challenges"; }, 1));
  RunSeconds(0.1);
  EXPECT_EQ(Managers::LevelManager::Instance()->NumberOfTotalLevels(), 3);
  struct Case {
    int level;
    const char* loaded;
  };
  // Past the end the levels from entry 1 on repeat: 3 -> entry 1, 4 -> 2, 5 -> 1.
  for (const Case& c : {Case{0, "Challenge03"}, Case{1, "Challenge01"}, Case{2, "Challenge02"}, Case{3, "Challenge01"},
                        Case{4, "Challenge02"}, Case{5, "Challenge01"}}) {
    Core().SetLevel(c.level);
    EXPECT_EQ(LevelName(), c.loaded) << "level number " << c.level;
    EXPECT_EQ(TextOf("Start Level"), "Level " + std::to_string(c.level + 1));
  }
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

// Every level can be won by a simple aiming player, in a few tries; prints the figures.
// The diagnostics shared with the main game ride along: Shift+S shows the statistics overlay,
// which here gathers the core game state and a chronometer that runs while a level is played.
TEST_F(ChallengesSceneTest, TheStatisticsOverlayShowsTheCoreStateAndAPlayTimeThatRuns) {
  Open();
  auto chord = [&](engine::Key key) {
    engine::Keyboard& keyboard = session().engine().keyboard();
    for (auto [which, down] : {std::pair{engine::Key::LeftShift, true}, std::pair{key, true},
                               std::pair{key, false}, std::pair{engine::Key::LeftShift, false}}) {
      keyboard.SetKey(which, down);
      session().RunFrames(1);
    }
  };
  EXPECT_FALSE(Shown("Stats Overlay")) << "hidden at start";
  chord(engine::Key::S);
  ASSERT_TRUE(Shown("Stats Overlay"));
  const std::string before = TextOf("Stats Overlay");
  EXPECT_NE(before.find(Core().GetStats()), std::string::npos) << before;
  EXPECT_NE(before.find("00:00:00:000"), std::string::npos) << "no play yet: " << before;

  TapBoard();
  ASSERT_TRUE(RunUntil([] { return Core().IsGameStarted(); }, 1));
  RunSeconds(1.5);
  const std::string during = TextOf("Stats Overlay");
  EXPECT_EQ(during.find("00:00:00:000"), std::string::npos) << "the play time runs: " << during;
  chord(engine::Key::S);
  EXPECT_FALSE(Shown("Stats Overlay"));
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

TEST_F(ChallengesSceneTest, TheAutoplayerPlaysLevelAfterLevelThroughTheScreens) {
  Open();
  Autoplay autoplay(session());
  int plays = 0, wins = 0;
  bool playing = false;
  for (int frame = 0; frame < 180 * 60; ++frame) {
    autoplay.BeforeFrame();
    session().Frame();
    if (Core().IsGameStarted() != playing) {
      playing = !playing;
      plays += playing;
      wins += !playing && Camera() == Status::WinCamera;
    }
  }
  std::printf("  autoplay: %d plays, %d won, level %d reached\n", plays, wins, Core().Level() + 1);
  SCOPED_TRACE(std::to_string(plays) + " plays, " + std::to_string(wins) + " won, level " + std::to_string(Core().Level() + 1));
  EXPECT_GE(plays, 4) << "each end screen's button was pressed and the next play started with a tap";
  // Every play but a running one ended on the end screen, and each showing was pressed once.
  EXPECT_GE(autoplay.EndScreenPresses(), static_cast<std::uint64_t>(plays - 1));
  EXPECT_LE(autoplay.EndScreenPresses(), static_cast<std::uint64_t>(plays));
  EXPECT_GE(wins, 1);
  EXPECT_EQ(Core().Level(), wins) << "Next after each win, Restart after each loss";
  EXPECT_GT(autoplay.Taps(), static_cast<std::uint64_t>(plays)) << "balls were dropped, not only plays started";
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});

  // The end-of-run report says where the level cycle stands.
  const PlaySummary summary = PlaySummary::Of(session(), &autoplay, 0);
  ASSERT_TRUE(summary.challenges);
  EXPECT_EQ(summary.challenges->level, Core().Level() + 1);
  EXPECT_EQ(summary.challenges->money, Core().Money());
  EXPECT_GT(summary.challenges->money, 0);
  std::ostringstream printed;
  summary.Print(printed);
  EXPECT_NE(printed.str().find("Challenges: level " + std::to_string(Core().Level() + 1) + ", wallet $" +
                               std::to_string(Core().Money()) + ", " + std::to_string(autoplay.EndScreenPresses()) +
                               " end screens passed.\n"),
            std::string::npos)
      << printed.str();
  EXPECT_EQ(summary.ToJson()["challenges"]["level"], Core().Level() + 1);
}

TEST_F(ChallengesSceneTest, EveryLevelIsWonByAnAimingPlayerWithinAFewTries) {
  // Each try aims a little elsewhere over the best catcher (up to 0.2 units either side), as a
  // player would after a miss.
  constexpr int kTries = 16;
  auto aside = [](int attempt) { return static_cast<float>((attempt * 7) % 11 - 5) * 0.04f; };
  Open();
  const int levels = Managers::LevelManager::Instance()->NumberOfTotalLevels();
  ASSERT_GE(levels, 12);
  for (int level = 0; level < levels; ++level) {
    Core().SetLevel(level);
    session().Frame();
    int tries = 0;
    bool won = false;
    while (!won && tries < kTries) {
      ++tries;
      StartLevel();
      won = PlayAiming(120, aside(tries - 1));
      if (!won) {
        std::printf("  try %d lost with %d of %d\n", tries, Game().LevelMoney(), Play().Goal());
        Core().ReloadLevel();
        session().Frame();
      }
    }
    std::printf("level %2d (%s): %s in %d tr%s\n", level + 1, LevelName().c_str(), won ? "won" : "NOT won", tries,
                tries == 1 ? "y" : "ies");
    EXPECT_TRUE(won) << "level " << level + 1;
  }
}

// The report counts levels from 1: the largest level a store can hold is reported one past it,
// not wrapped round to a negative number.
TEST_F(ChallengesSceneTest, TheReportCountsTheLargestStoredLevelWithoutWrapping) {
  Open();
  Core().SetLevel(std::numeric_limits<int>::max());
  const PlaySummary summary = PlaySummary::Of(session(), nullptr, 0);
  ASSERT_TRUE(summary.challenges);
  EXPECT_EQ(summary.challenges->level, std::int64_t{std::numeric_limits<int>::max()} + 1);
  EXPECT_EQ(summary.ToJson()["challenges"]["level"], 2147483648LL);
  std::ostringstream printed;
  summary.Print(printed);
  EXPECT_NE(printed.str().find("Challenges: level 2147483648,"), std::string::npos) << printed.str();
}

}  // namespace
}  // namespace challenge_testing

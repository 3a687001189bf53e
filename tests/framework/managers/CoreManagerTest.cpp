/*
 * Checks the rules of CoreManager, which holds the play state and the stored level and money, and
 * of GameManager, which handles level money, the time scale and win or loss haptics. CoreManager's
 * tests call an operation and compare a journal of raised actions, the log and the stored values
 * with what is expected. The journal records whether play was running at the moment of each raise,
 * so it also pins when the state changes in relation to the action. Stored values are often
 * written straight into Prefs, which sets up a case without raising anything. Some settings
 * outlive a world and are put back after the test that touched them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/window/FrameRate.h"
#include "support/World.h"

using Managers::ActionManager;
using Managers::CoreManager;
using Managers::GameManager;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

// Writes every standard action into a journal, with whether play was running as the listener
// saw it ("OnGameWin playing") or the argument ("OnLevelChanged 5").
void Journal(ActionManager& actions, const CoreManager& core, std::vector<std::string>& journal) {
  auto note = [&](const char* name) {
    // The state is read when the action fires, not when the listener is added. The journal and the
    // core are held by reference and must still exist at every raise; only the name is copied.
    return [&journal, &core, name] { journal.push_back(std::string(name) + (core.IsGameStarted() ? " playing" : " waiting")); };
  };
  actions.OnGameStarted.Add(note("OnGameStarted"));
  actions.OnGameEnded.Add(note("OnGameEnded"));
  actions.OnNewLevelLoaded.Add(note("OnNewLevelLoaded"));
  actions.OnGameLost.Add(note("OnGameLost"));
  actions.OnGameWin.Add(note("OnGameWin"));
  actions.OnGameRestarted.Add(note("OnGameRestarted"));
  actions.OnLevelChanged.Add([&journal](int level) { journal.push_back("OnLevelChanged " + std::to_string(level)); });
  actions.OnMoneyChanged.Add([&journal](int money) { journal.push_back("OnMoneyChanged " + std::to_string(money)); });
}

// Adds a journal to the framework world. Tests that need a world without an ActionManager or a
// TouchController don't use this fixture and build a plain World themselves.
struct CoreManagerTest : ::testing::Test {
  FrameworkWorld world;
  ActionManager* actions = world.actions;
  engine::TouchController* touch = world.touch;
  std::vector<std::string> journal;

  // A manager built as a scene file builds it: fields set before its creation step.
  CoreManager* MakeCore(const std::function<void(CoreManager&)>& configure = {}) {
    // The journal is attached once the manager exists, so it holds nothing raised during creation.
    // Each call adds another set of listeners: after two calls in one test, every action would be
    // written twice.
    auto* core = world.MakeCoreWith(configure);
    Journal(*actions, *core, journal);
    return core;
  }
  // The frame rate and the command line flag are static and survive the world, so a test that
  // changed them would otherwise affect the next one.
  ~CoreManagerTest() override {
    engine::FrameRate::Reset();
    CoreManager::LeaveFrameRateToCommandLine(false);
  }
};

// Runs each operation from both states. A refused call must raise nothing, log exactly one error
// and leave the play state and the level alone.
TEST_F(CoreManagerTest, GuardedOperationsRaiseTheirActionsOrRefuseWithTheExactError) {
  enum class State { Waiting, Playing };
  struct Case {
    State state;
    const char* operation;
    std::function<void(CoreManager&)> call;
    std::vector<std::string> raised;
    std::vector<std::string> errors;
    bool playingAfter;
    int levelAfter;
  };
  const auto start = [](CoreManager& c) { c.StartGame(); };
  const auto win = [](CoreManager& c) { c.WinGame(); };
  const auto lose = [](CoreManager& c) { c.LostGame(); };
  const auto increase = [](CoreManager& c) { c.IncreaseLevel(); };
  const auto reload = [](CoreManager& c) { c.ReloadLevel(); };
  const auto set7 = [](CoreManager& c) { c.SetLevel(7); };
  const std::string busy = CoreManager::kLevelDuringPlay;
  // "OnGameStarted waiting" means that the start is announced before the state turns to playing;
  // "OnGameWin playing" and "OnGameEnded playing" mean that play counts as running until both have
  // been heard. SetLevel is accepted during play, whereas IncreaseLevel and ReloadLevel are
  // refused.
  const std::vector<Case> cases = {
      {State::Waiting, "StartGame", start, {"OnGameStarted waiting"}, {}, true, 4},
      {State::Playing, "StartGame", start, {}, {CoreManager::kAlreadyStarted}, true, 4},
      {State::Playing, "WinGame", win, {"OnGameWin playing", "OnGameEnded playing"}, {}, false, 4},
      {State::Waiting, "WinGame", win, {}, {CoreManager::kWinWhileWaiting}, false, 4},
      {State::Playing, "LostGame", lose, {"OnGameLost playing", "OnGameEnded playing"}, {}, false, 4},
      {State::Waiting, "LostGame", lose, {}, {CoreManager::kLoseWhileWaiting}, false, 4},
      {State::Waiting, "IncreaseLevel", increase, {"OnLevelChanged 5"}, {}, false, 5},
      {State::Playing, "IncreaseLevel", increase, {}, {busy}, true, 4},
      {State::Waiting, "ReloadLevel", reload, {"OnLevelChanged 4", "OnGameRestarted waiting"}, {}, false, 4},
      {State::Playing, "ReloadLevel", reload, {}, {busy}, true, 4},
      {State::Waiting, "SetLevel", set7, {"OnLevelChanged 7"}, {}, false, 7},
      {State::Playing, "SetLevel", set7, {"OnLevelChanged 7"}, {}, true, 7},
  };
  // With automatic start on, the level changes in the table would start play by themselves and add
  // entries to the journal.
  CoreManager* core = MakeCore([](CoreManager& c) { c.autoStart = false; });
  world.Step(3);
  for (const Case& c : cases) {
    const std::string label = std::string(c.operation) + (c.state == State::Playing ? " while playing" : " while waiting");
    // Written directly to the store, so the level is 4 again for every row whatever the row before
    // did, with no action and no check of the play state.
    engine::Prefs::SetInt(CoreManager::LevelSaveKey, 4);
    // Ending any running play first and then starting it if needed reaches either state from
    // either state without a refused call. The journal and the log are cleared afterwards, so that
    // this preparation is not counted.
    if (core->IsGameStarted()) core->WinGame();
    if (c.state == State::Playing) core->StartGame();
    journal.clear();
    world.log().Clear();
    c.call(*core);
    EXPECT_EQ(journal, c.raised) << label;
    EXPECT_EQ(world.log().Errors(), c.errors) << label;
    EXPECT_EQ(core->IsGameStarted(), c.playingAfter) << label;
    EXPECT_EQ(core->Level(), c.levelAfter) << label;
  }
}

TEST_F(CoreManagerTest, StoredPropertiesAreReadAtEveryAccess) {
  CoreManager* core = MakeCore();
  EXPECT_EQ(core->Level(), 0) << "fresh install";
  EXPECT_EQ(core->Money(), 0);
  EXPECT_TRUE(core->IsFirstSession());
  // The keys are spelled out here instead of taken from the manager's constants, so this test
  // notices when a stored name changes and existing progress would no longer be found.
  engine::Prefs::SetInt("game_level", 12);
  engine::Prefs::SetInt("main_money", 30);
  EXPECT_EQ(core->Level(), 12) << "no copy is kept";
  EXPECT_EQ(core->Money(), 30);
  // Only an exact 1 reads as true: 2 does not, although it is not zero. A missing key also reads
  // as true, as the fresh install above shows.
  for (const auto& [stored, first] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
    engine::Prefs::SetInt("first_session", stored);
    EXPECT_EQ(core->IsFirstSession(), first) << stored;
  }
  core->SetFirstSession(true);
  EXPECT_EQ(engine::Prefs::GetInt("first_session"), 1);
  core->SetFirstSession(false);
  EXPECT_EQ(engine::Prefs::GetInt("first_session"), 0);

  // One more would overflow an int. The call is refused with an error and announces nothing. No
  // frame has been run, so automatic start has not written to the journal either.
  engine::Prefs::SetInt("game_level", INT_MAX);
  core->IncreaseLevel();
  EXPECT_EQ(core->Level(), INT_MAX) << "the level number does not wrap round";
  EXPECT_EQ(world.log().Errors(), std::vector<std::string>{"The level number is at its largest and cannot be increased"});
  EXPECT_TRUE(journal.empty());
}

// A level or money key holding a value of another kind reads as the default, as a fresh
// install would, but is named in a warning rather than passed over.
TEST_F(CoreManagerTest, StoredLevelAndMoneyOfAnotherKindAreNamed) {
  CoreManager* core = MakeCore();
  // The store remembers the kind of each value, so these writes replace nothing that could be read
  // as an int. The two reads below give one warning each, in the order in which they are made.
  engine::Prefs::SetFloat("game_level", 12.5f);
  engine::Prefs::SetString("main_money", "lots");
  EXPECT_EQ(core->Level(), 0);
  EXPECT_EQ(core->Money(), 0);
  EXPECT_EQ(world.log().Warnings(),
            (std::vector<std::string>{"Stored value \"game_level\" is the float 12.5, not an int; using 0",
                                      "Stored value \"main_money\" is the string \"lots\", not an int; using 0"}));
}

TEST_F(CoreManagerTest, MoneyChangesAnnounceTheTotalAndNeverOverflow) {
  struct Case {
    int money;
    bool spend;
    int amount;
    bool result;  // SpendMoney's answer (earning always answers true here)
    int moneyAfter;
    bool announced;
    bool error;
  };
  // Spending more than there is (100 from 99) is a plain refusal without an error, while spending
  // the exact sum leaves 0. Negative amounts work in reverse: spending -5 from 10 gives 15.
  // Earning -20 from 10 gives -10, so the total is not held at zero. A result beyond the range of
  // int leaves the total unchanged, announces nothing and logs one error.
  const std::vector<Case> cases = {
      {99, true, 100, false, 99, false, false},      {100, true, 100, true, 0, true, false},
      {10, true, -5, true, 15, true, false},         {10, false, 5, true, 15, true, false},
      {10, false, -20, true, -10, true, false},      {INT_MAX, false, 1, true, INT_MAX, false, true},
      {INT_MIN, false, -1, true, INT_MIN, false, true}, {INT_MAX, true, -1, false, INT_MAX, false, true},
  };
  CoreManager* core = MakeCore();
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.money) + (c.spend ? " spend " : " earn ") + std::to_string(c.amount);
    engine::Prefs::SetInt(CoreManager::MoneySaveKey, c.money);
    journal.clear();
    world.log().Clear();
    // EarnMoney's outcome is judged by the total alone, so this keeps its starting value in those
    // rows.
    bool result = true;
    if (c.spend) result = core->SpendMoney(c.amount);
    else core->EarnMoney(c.amount);
    EXPECT_EQ(result, c.result) << label;
    EXPECT_EQ(core->Money(), c.moneyAfter) << label;
    // The action carries the new total and not the amount: spending 100 from 100 is announced as
    // 0.
    const std::vector<std::string> announced =
        c.announced ? std::vector<std::string>{"OnMoneyChanged " + std::to_string(c.moneyAfter)} : std::vector<std::string>{};
    EXPECT_EQ(journal, announced) << label;
    EXPECT_EQ(world.log().Errors().size(), c.error ? 1u : 0u) << label;
  }
}

TEST_F(CoreManagerTest, ClearSaveDataAndDestructionWithoutAutoSaveEraseTheWholeStore) {
  CoreManager* core = MakeCore();
  engine::Prefs::SetInt("game_level", 3);
  engine::Prefs::SetFloat("money_new", 50);
  core->ClearSaveData();
  EXPECT_FALSE(engine::Prefs::HasKey("game_level"));
  EXPECT_FALSE(engine::Prefs::HasKey("money_new")) << "the game's own keys too";
  EXPECT_EQ(world.log().Texts(engine::LogSeverity::Info), std::vector<std::string>{"Save data cleared!"});

  // The key is written again because the call above has just emptied the store.
  engine::Prefs::SetInt("money_new", 1);
  engine::DestroyImmediate(core);
  EXPECT_TRUE(engine::Prefs::HasKey("money_new")) << "autoSave on keeps progress";

  // The first manager is gone by now, so this one is not a duplicate. Its autoSave is off, and
  // destroying it erases the key that the first one kept.
  CoreManager* forgetful = MakeCore([](CoreManager& c) { c.autoSave = false; });
  engine::DestroyImmediate(forgetful);
  EXPECT_FALSE(engine::Prefs::HasKey("money_new"));
}

TEST_F(CoreManagerTest, ADuplicateWithoutAutoSaveRemovedAtCreationKeepsTheProgress) {
  CoreManager* registered = MakeCore([](CoreManager& c) { c.autoStart = false; });
  engine::Prefs::SetInt(CoreManager::LevelSaveKey, 6);
  // Held through a Ref because the object is about to disappear: the Ref then tests as false,
  // where a raw pointer would dangle. A lone manager with autoSave off erases the store when it is
  // destroyed, as the test above shows; a duplicate must not, or the registered manager would lose
  // level 6.
  engine::Ref<CoreManager> duplicate = MakeCore([](CoreManager& c) {
    c.autoSave = false;
    c.autoStart = false;
  });
  world.Step();
  EXPECT_FALSE(duplicate) << "the duplicate removed itself";
  EXPECT_EQ(CoreManager::Instance().Get(), registered);
  EXPECT_EQ(registered->Level(), 6) << "its removal erased nothing";
}

TEST_F(CoreManagerTest, WithoutALevelLoaderPlayStartsOneFrameAfterStartUpAndOnEveryLevelChange) {
  CoreManager* core = MakeCore();
  world.Step();  // start-up: the level loader is asked for, then one frame is waited
  EXPECT_EQ(world.log().Warnings(), std::vector<std::string>{"There is no instance of LevelManager in the scene"});
  EXPECT_FALSE(core->IsGameStarted());
  EXPECT_TRUE(journal.empty());
  world.Step();
  EXPECT_EQ(journal, std::vector<std::string>{"OnGameStarted waiting"});
  ASSERT_TRUE(core->IsGameStarted());

  // ReloadLevel is refused during play, so play is ended first.
  core->WinGame();
  journal.clear();
  world.log().Clear();
  core->ReloadLevel();
  // With no loader to wait for, the level change itself starts play. OnGameRestarted is raised
  // after that, which is why it is noted as playing and why a second attempt to start is refused.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnLevelChanged 0", "OnGameStarted waiting", "OnGameRestarted playing"}));
  EXPECT_EQ(world.log().Errors(), std::vector<std::string>{CoreManager::kAlreadyStarted})
      << "the restart that follows finds play running";
}

TEST_F(CoreManagerTest, WithoutAutoStartPlayWaitsForACall) {
  CoreManager* core = MakeCore([](CoreManager& c) { c.autoStart = false; });
  // Automatic start needs two frames in the test above, so five leave ample room for an unwanted
  // start to show.
  world.Step(5);
  EXPECT_FALSE(core->IsGameStarted());
  EXPECT_TRUE(journal.empty());
}

TEST_F(CoreManagerTest, CreationSwitchesInputForGameplayAndLocksTheFrameRate) {
  CoreManager* core = MakeCore([](CoreManager& c) {
    c.allowInputOnlyInGameplay = true;
    c.lockFrameRate = 30;
    c.autoStart = false;
  });
  engine::TouchInput& fingers = world.engine().touch();
  // Read before any frame has run: the switch is made at creation. Later it follows StartGame,
  // LostGame and WinGame within the call itself, and both ways of ending play turn it off again.
  EXPECT_FALSE(fingers.NotificationsEnabled()) << "no fingers reach the game outside play";
  EXPECT_EQ(engine::FrameRate::Target(), 30);
  EXPECT_EQ(engine::FrameRate::VSyncCount(), 0);
  core->StartGame();
  EXPECT_TRUE(fingers.NotificationsEnabled());
  core->LostGame();
  EXPECT_FALSE(fingers.NotificationsEnabled());
  core->StartGame();
  core->WinGame();
  EXPECT_FALSE(fingers.NotificationsEnabled());
}

TEST_F(CoreManagerTest, AFrameRateFromTheCommandLineIsLeftAlone) {
  // The target and the flag are set before the manager is made, because the lock is applied at
  // creation. Neither the target nor the vsync count may change.
  engine::FrameRate::SetTarget(120);
  CoreManager::LeaveFrameRateToCommandLine(true);
  MakeCore([](CoreManager& c) { c.lockFrameRate = 30; });
  EXPECT_EQ(engine::FrameRate::Target(), 120);
  EXPECT_EQ(engine::FrameRate::VSyncCount(), engine::FrameRate::kDefaultVSyncCount);
}

TEST(CoreManagerCreationTest, WithoutATouchControllerTheFrameRateIsNotApplied) {
  World world;
  world.Create().AddComponent<ActionManager>();
  auto& object = world.Create();
  // The batch holds back the creation step until EndBatch, so lockFrameRate is already 30 when the
  // manager would apply it.
  world.scene().BeginBatch();
  object.AddComponent<CoreManager>()->lockFrameRate = 30;
  world.scene().EndBatch();
  EXPECT_EQ(world.log().Errors(), std::vector<std::string>{CoreManager::kNoTouchController});
  EXPECT_EQ(engine::FrameRate::Target(), engine::FrameRate::kDefaultTarget);
  // There is no fixture destructor here to restore this global setting.
  engine::FrameRate::Reset();
}

// The missing ActionManager is reported once at start-up. Play still starts by itself within two
// frames, and WinGame and IncreaseLevel go on working, with the level stored as 1.
TEST(CoreManagerCreationTest, WithoutAnActionManagerItSaysSoAndStillKeepsState) {
  World world;
  world.Create().AddComponent<engine::TouchController>();
  CoreManager* core = world.Create().AddComponent<CoreManager>();
  world.Step(2);
  EXPECT_EQ(world.log().Errors(),
            std::vector<std::string>{"There is no ActionManager in the scene: CoreManager announces nothing"});
  EXPECT_TRUE(core->IsGameStarted());
  core->WinGame();
  core->IncreaseLevel();
  EXPECT_EQ(core->Level(), 1);
  engine::FrameRate::Reset();
}

TEST_F(CoreManagerTest, StatsShowTheStateAndTheSmoothedFrameTime) {
  CoreManager* core = MakeCore([](CoreManager& c) { c.autoStart = false; });
  // Splits at each newline and keeps empty pieces, so a trailing newline in the text would give a
  // fourth line and fail the count below. The last piece is taken with a length of npos, which
  // means the rest of the text.
  auto lines = [&] {
    std::vector<std::string> out;
    std::string text = core->GetStats();
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t end = text.find('\n', at);
      out.push_back(text.substr(at, end == std::string::npos ? end : end - at));
      at = end == std::string::npos ? end : end + 1;
    }
    return out;
  };
  std::vector<std::string> before = lines();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].rfind("v ", 0), 0u);
  EXPECT_GT(before[0].size(), 2u);
  EXPECT_EQ(before[1], "Gameplay is started: False");
  EXPECT_EQ(before[2], "0.0 ms (-- fps)") << "no division by zero before the first frame";

  // Each frame closes a tenth of the gap, so after 300 frames about 0.9^300, or 2e-14, of the
  // starting gap is left. The average then shows as 16.7 ms, which is 60 fps.
  world.Step(300);  // the average of 1/60 s frames has settled
  core->StartGame();
  const std::vector<std::string> after = lines();
  EXPECT_EQ(after[1], "Gameplay is started: True");
  EXPECT_EQ(after[2], "16.7 ms (60 fps)");
  EXPECT_NEAR(core->FrameTimeAverage(), 1.f / 60.f, 1e-5f);

  // One frame's step of the average: a tenth of the way to the new frame time.
  world.engine().SetHeadlessFrameDelta(1.f / 30.f);
  // Read before the longer frame. From about 0.01667 s, a frame of 0.03333 s moves the average by
  // a tenth of the difference, to about 0.01833 s.
  const float previous = core->FrameTimeAverage();
  world.Step();
  EXPECT_NEAR(core->FrameTimeAverage(), previous + (1.f / 30.f - previous) * 0.1f, 1e-6f);
}

// The ActionManager is created before the GameManager that listens to it. No CoreManager is
// present, so the tests raise wins and losses directly on the actions.
struct GameManagerTest : ::testing::Test {
  World world;
  ActionManager* actions = world.Create().AddComponent<ActionManager>();
  GameManager* game = world.Create().AddComponent<GameManager>();
};

// The second 5 is heard although nothing changed, so listeners must cope with repeats. Negative
// values are accepted as they are.
TEST_F(GameManagerTest, LevelMoneyIsAnnouncedAtEveryWrite) {
  std::vector<int> heard;
  game->levelMoneyChanged.Add([&](int v) { heard.push_back(v); });
  game->SetLevelMoney(5);
  game->SetLevelMoney(5);
  game->SetLevelMoney(-2);
  EXPECT_EQ(heard, (std::vector<int>{5, 5, -2}));
  EXPECT_EQ(game->LevelMoney(), -2);
}

TEST_F(GameManagerTest, TimeScaleMovesInWholeStepsNeverBelowZeroWithAFixedStepAboveZero) {
  struct Step {
    bool increase;
    float scale;
    float fixedStep;
    std::string log;
  };
  // Each row starts from the scale left by the one before, the first from 1. The fixed step is
  // 0.02 times the scale, so scale 3 gives 0.06, but at scale 0 it stays at 0.02 instead of
  // dropping to zero. Decreasing at 0 changes nothing and is still logged.
  const std::vector<Step> steps = {
      {true, 2, 0.04f, "Time scale increased to 2"},  {false, 1, 0.02f, "Time scale decreased to 1"},
      {false, 0, 0.02f, "Time scale decreased to 0"}, {false, 0, 0.02f, "Time scale decreased to 0"},
      {true, 1, 0.02f, "Time scale increased to 1"},  {true, 2, 0.04f, "Time scale increased to 2"},
      {true, 3, 0.06f, "Time scale increased to 3"},
  };
  for (const Step& step : steps) {
    world.log().Clear();
    if (step.increase) game->IncreaseTimeScale();
    else game->DecreaseTimeScale();
    EXPECT_EQ(engine::Time::Scale(), step.scale) << step.log;
    EXPECT_FLOAT_EQ(engine::Time::FixedDelta(), step.fixedStep) << step.log;
    EXPECT_EQ(world.log().Texts(engine::LogSeverity::Info), std::vector<std::string>{step.log});
    EXPECT_TRUE(world.log().Errors().empty()) << step.log;
  }
}

TEST_F(GameManagerTest, ListensToWinAndLossUntilDestroyed) {
  // A frame is run before the listeners are counted, so that the manager has been through its
  // start-up.
  world.Step();
  EXPECT_EQ(actions->OnGameWin.Count(), 1u);
  EXPECT_EQ(actions->OnGameLost.Count(), 1u);

  // Each win is felt as the success pattern and each loss as the failure one, at once: two in
  // the same frame both play (no throttle of a haptic manager in between).
  const engine::Haptics& haptics = world.engine().haptics();
  actions->OnGameWin.Raise();
  actions->OnGameWin.Raise();
  actions->OnGameLost.Raise();
  EXPECT_EQ(haptics.PlayedCount(engine::HapticPreset::Success), 2u);
  EXPECT_EQ(haptics.PlayedCount(engine::HapticPreset::Failure), 1u);
  // The total equals the two counts above added together, so no other pattern was played.
  EXPECT_EQ(haptics.PlayedCount(), 3u);
  // Takes effect at once, so the handlers must be gone without another frame. The game pointer is
  // not used after this.
  engine::DestroyImmediate(game);
  EXPECT_EQ(actions->OnGameWin.Count(), 0u);
  EXPECT_EQ(actions->OnGameLost.Count(), 0u);
}

}  // namespace

// What the shipped main scene lets the player hear and feel: a sound (and where it fits, a
// haptic or sparks) for each moment of play, pins heard through a throttle, and the sound switch
// whose choice is stored, in a session and across real runs on one data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppRun.h"
#include "app/MainSceneFixture.h"
#include "game/board/BoardBallController.h"
#include "game/board/PinSound.h"
#include "game/bonus/BonusBallTrigger.h"
#include "game/bonus/BonusBallTriggerSpawner.h"
#include "game/bonus/BonusTypes.h"
#include "game/economy/UpgradeButton.h"
#include "game/hud/SoundToggle.h"
#include "platform/audio/SoundOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/Json.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

using DefaultNamespace::UpgradePaths;

struct CountingOutput : engine::SoundOutput {
  int played = 0;
  bool Play(const engine::SoundClip&, float) override { return ++played, true; }
};

class SoundSceneTest : public scene_testing::MainScene {
 protected:
  void StartPlaying() {
    StartSession();
    RunSeconds(0.3);
  }
  engine::Engine& Engine() { return session().engine(); }
  std::uint64_t Requests(const char* sound) { return Engine().sound().RequestCount(sound); }
  engine::GameObject& Object(const char* name) {
    engine::GameObject* found = Engine().scene().FindObject(name);
    if (!found) throw std::runtime_error(std::string("no object ") + name);
    return *found;
  }
  std::size_t Sparks(const char* name) { return Object(name).GetComponent<engine::ParticleSystem>()->ParticleCount(); }

  void Buy(UpgradePaths path) {
    session().hub()->setNewMoney(1e9f);
    session().hub()->MoneyChanged.Raise(1e9f);
    for (UpgradeButton* b : Engine().scene().FindComponents<UpgradeButton>())
      if (b->UpgradePath() == path) {
        ASSERT_TRUE(b->GetComponent<engine::Button>()->Click());
      }
    RunSeconds(0.05);
  }
  // Taps until the hand is empty, then once more.
  void TapUntilEmpty() {
    const auto* supply = Engine().scene().FindComponent<BoardBallController>();
    for (int tap = 0; tap < 20 && supply->CurrentBallCount() > 0; ++tap) {
      Engine().touch().Tap(BoardPoint());
      RunSeconds(0.25);
    }
    Engine().touch().Tap(BoardPoint());
    RunSeconds(0.1);
  }
  engine::GameObject& Icon(bool on) {
    auto* toggle = Engine().scene().FindComponent<SoundToggle>();
    return *(on ? toggle->onIcon : toggle->offIcon);
  }
  engine::Vector2 ToggleCentre() { return Object("Sound Toggle").GetComponent<engine::RectTransform>()->ScreenRect().Center(); }
};

// Every moment asks for its own sound; purchases and a tapped trigger also throw sparks, a bonus
// start and an empty hand are felt. Each case plays on a fresh start of the scene.
TEST_F(SoundSceneTest, EachMomentOfPlayIsHeardAndTheBigOnesSeenAndFelt) {
  UseAssetsWith("scenes/Main.json", R"({"type": "DoublePoint", "timer": 20})", R"({"type": "DoublePoint", "timer": 0.5})");
  struct Case {
    const char* moment;
    std::function<void()> act;
    const char* sound;
    engine::HapticPreset haptic = engine::HapticPreset::None;
    const char* sparks = nullptr;  // the particle effect that must show
  };
  const std::vector<Case> cases = {
      {"a bonus starts", [&] { session().hub()->BonusStarted.Raise(BonusTypes::DoublePoint); }, "bonus_start",
       engine::HapticPreset::HeavyImpact},
      {"a bonus ends", [&] { session().hub()->BonusStarted.Raise(BonusTypes::DoublePoint); RunSeconds(0.7); }, "bonus_end"},
      {"a ball is bought", [&] { Buy(UpgradePaths::Ball); }, "purchase", engine::HapticPreset::LightImpact, "Ball Purchase Sparks"},
      {"income is bought", [&] { Buy(UpgradePaths::Income); }, "purchase", engine::HapticPreset::None, "Income Purchase Sparks"},
      {"a board is bought", [&] { Buy(UpgradePaths::Board); }, "chime", engine::HapticPreset::LightImpact, "Board Purchase Sparks"},
      {"a ball is caught", [&] { Engine().touch().Tap(BoardPoint()); RunSeconds(6); }, "tick"},
      {"a tap finds no balls", [&] { TapUntilEmpty(); }, "buzz", engine::HapticPreset::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    StartPlaying();
    const std::uint64_t before = Requests(c.sound);
    const std::uint64_t felt = c.haptic == engine::HapticPreset::None ? 0 : Engine().haptics().PlayedCount(c.haptic);
    c.act();
    EXPECT_GT(Requests(c.sound), before);
    if (c.haptic != engine::HapticPreset::None) {
      EXPECT_GT(Engine().haptics().PlayedCount(c.haptic), felt);
    }
    if (c.sparks) {
      EXPECT_GT(Sparks(c.sparks), 0u);
      for (const char* other : {"Board Purchase Sparks", "Ball Purchase Sparks", "Income Purchase Sparks"})
        if (std::string(other) != c.sparks) {
          EXPECT_EQ(Sparks(other), 0u) << other << " is another button's";
        }
    }
  }
}

// A tapped bonus-ball trigger is gone at once; its burst shows where the finger on it was, with a
// pop, also when another finger lifts off the board in the same frame.
TEST_F(SoundSceneTest, ATappedTriggerBurstsWhereItWas) {
  struct Case {
    const char* what;
    bool boardFinger;        // a second finger held on the board, lifted in the tap's frame
    bool boardFingerFirst;   // it lets go before the finger on the trigger
  };
  const Case cases[] = {
      {"a lone tap", false, false},
      {"the board finger lets go after the trigger's", true, false},
      {"the board finger lets go before the trigger's", true, true},
  };
  StartPlaying();
  std::uint64_t bursts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine().scene().FindComponent<BonusBallTriggerSpawner>()->SpawnBonus();
    RunSeconds(0.5);
    auto* trigger = Engine().scene().FindComponent<BonusBallTrigger>();
    ASSERT_NE(trigger, nullptr);
    const engine::Vector2 where = trigger->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::TouchInput& touch = Engine().touch();
    if (c.boardFinger) touch.PressFinger(1, BoardPoint());
    touch.PressFinger(2, where);
    RunSeconds(0.02);
    if (c.boardFinger && c.boardFingerFirst) touch.ReleaseFinger(1);
    touch.ReleaseFinger(2);
    if (c.boardFinger && !c.boardFingerFirst) touch.ReleaseFinger(1);
    RunSeconds(0.05);
    EXPECT_EQ(Requests("burst"), ++bursts);
    engine::GameObject& burst = Object("Trigger Burst");
    EXPECT_GT(burst.GetComponent<engine::ParticleSystem>()->ParticleCount(), 10u);
    const engine::Vector3 seen = engine::Camera::Main()->WorldToScreenPoint(burst.transform().Position());
    EXPECT_NEAR(seen.x, where.x, 2);
    EXPECT_NEAR(seen.y, where.y, 2);
    RunSeconds(1);
  }
}

// A shower hits pins hundreds of times; the pin sound is asked for at most once per its
// throttle's interval, and still often enough to patter.
TEST_F(SoundSceneTest, PinHitsAreHeardThroughAThrottle) {
  StartSession();
  engine::Prefs::SetInt("total_ball_key", 60);
  RunSeconds(0.3);
  session().hub()->BonusBallTriggered.Raise();  // a shower
  const double seconds = 3;
  RunSeconds(seconds);
  const std::uint64_t hits = PinSound::Instance()->Hits();
  const std::uint64_t heard = Requests("pin");
  constexpr double kThrottle = 0.06;  // the scene's pin feedback cooldown
  EXPECT_GT(hits, 3 * heard) << "a throttle, not one sound per hit";
  EXPECT_GE(heard, 10u);
  EXPECT_LE(heard, seconds / kThrottle + 2);
}

// The switch on the top bar: a tap mutes what the player hears (the run itself stays as it is),
// the choice is stored and still holds when the game starts again; a second tap brings sound back.
TEST_F(SoundSceneTest, TheSoundSwitchSilencesThePlayerAndItsChoiceIsStored) {
  CountingOutput output;
  const auto startWithOutput = [&] {
    StartPlaying();
    Engine().sound().SetOutput(&output);
  };
  const auto heardAfterAPlay = [&] {
    const int before = output.played;
    Engine().sound().Play("click");
    return output.played > before;
  };
  startWithOutput();
  EXPECT_TRUE(heardAfterAPlay());
  EXPECT_TRUE(Icon(true).ActiveSelf());
  EXPECT_FALSE(Icon(false).ActiveSelf());

  Engine().touch().Tap(ToggleCentre());
  RunSeconds(0.1);
  EXPECT_EQ(engine::Prefs::GetInt(SoundToggle::kMutedKey, 0), 1);
  EXPECT_TRUE(Engine().sound().PlayerMuted());
  EXPECT_FALSE(Engine().sound().Muted()) << "the run's own mute is not the player's";
  EXPECT_FALSE(heardAfterAPlay());
  EXPECT_TRUE(Icon(false).ActiveSelf());
  EXPECT_EQ(session().record().Dropped(), 0u) << "a tap on the switch drops no ball";

  Engine().sound().SetOutput(nullptr);
  startWithOutput();  // the game started again on the same data
  EXPECT_TRUE(Engine().sound().PlayerMuted());
  EXPECT_FALSE(heardAfterAPlay());
  EXPECT_TRUE(Icon(false).ActiveSelf());

  Engine().touch().Tap(ToggleCentre());
  RunSeconds(0.1);
  EXPECT_EQ(engine::Prefs::GetInt(SoundToggle::kMutedKey, 1), 0);
  EXPECT_TRUE(heardAfterAPlay());
  EXPECT_TRUE(Icon(true).ActiveSelf());
  Engine().sound().SetOutput(nullptr);
}

// Real headless runs of the game, one after another on one data folder: the switch pressed in
// one run is still off in the next, and pressed again, on in the one after.
TEST(SoundSwitchRunTest, TheStoredChoiceSurvivesARestartOfTheGame) {
  testing_support::TempFolder temp("pegfall-sound-switch");
  const std::filesystem::path script = temp.Path() / "press.jsonl";
  std::ofstream(script) << R"({"time": 0.5, "call": {"object": "Sound Toggle", "component": "Button", "operation": "Click"}})"
                        << "\n";
  const auto run = [&](bool press, const std::string& name) {
    const std::filesystem::path state = temp.Path() / (name + ".json");
    std::vector<std::string> args = {"--headless", "--data-dir", (temp.Path() / "data").string(), "--state-file", state.string()};
    if (press) args.insert(args.end(), {"--script", script.string()});
    else args.insert(args.end(), {"--seconds", "1"});
    const RunResult result = RunApp(args);
    EXPECT_EQ(result.code, 0) << result.err;
    return engine::Json::parse(testing_support::FileText(state))["sounds"];
  };
  struct Step {
    bool press;
    bool playerMuted;
  };
  int n = 0;
  for (const Step step : {Step{false, false}, Step{true, true}, Step{false, true}, Step{true, false}, Step{false, false}}) {
    const engine::Json sounds = run(step.press, "run" + std::to_string(++n));
    EXPECT_EQ(sounds["playerMuted"], step.playerMuted) << "run " << n << (step.press ? " (pressed)" : "");
    EXPECT_EQ(sounds["muted"], true) << "headless runs are muted whatever the player chose";
  }
}

}  // namespace

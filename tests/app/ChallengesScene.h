#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/SceneRunHelpers.h"
#include "framework/managers/CameraManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LevelManager.h"
#include "game/challenge/ChallengeCatcher.h"
#include "game/challenge/ChallengeSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Vector2.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITextMesh.h"
#include "platform/window/FrameRate.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace challenge_testing {

// The real Challenges scene from the source tree's assets (or an edited copy), run headless in a
// data folder of its own, driven by injected taps.
class ChallengesScene : public ::testing::Test {
 protected:
  // The scene's CoreManager sets the process's frame rate: put it back for the next test.
  ~ChallengesScene() override {
    session_.reset();
    engine::FrameRate::Reset();
  }
  static std::filesystem::path Assets() { return std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets"; }

  // A new session on the same data folder (an earlier one is closed first, as a restart would).
  GameSession& Open() {
    session_.reset();
    session_ = std::make_unique<GameSession>(GameSession::Options{assets_, temp_.Path() / "data", 11});
    std::string error;
    EXPECT_TRUE(session_->OpenScene("Challenges", error)) << error;
    session_->RunFrames(3);  // the level loader loads one frame after its start
    return *session_;
  }
  // The executable's way in: the boot scene, then the main game (on the same data folder).
  GameSession& OpenFromBoot(std::optional<std::string> remoteConfigUrl = std::nullopt) {
    session_.reset();
    GameSession::Options options{assets_, temp_.Path() / "data", 11};
    options.remoteConfigUrl = std::move(remoteConfigUrl);
    session_ = std::make_unique<GameSession>(options);
    std::string error;
    EXPECT_TRUE(session_->Start(error)) << error;
    return *session_;
  }
  // Sessions from here on play a copy of the assets with `authored` replaced by `edited` in `file`.
  void UseAssetsWith(const std::filesystem::path& file, const std::string& authored, const std::string& edited) {
    scene_testing::EditAssetCopy(Assets(), temp_.Path() / "assets", assets_, file, authored, edited);
  }

  void Close() { session_.reset(); }
  GameSession& session() { return *session_; }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return scene_testing::RunSessionUntil(*session_, done, seconds);
  }

  void RunSeconds(double seconds) { RunUntil([] { return false; }, seconds); }

  static Managers::CoreManager& Core() { return *Managers::CoreManager::Instance(); }
  static Managers::GameManager& Game() { return *Managers::GameManager::Instance(); }
  static ChallengeSession& Play() { return *ChallengeSession::Instance(); }
  static Managers::CameraManager::CameraStatus Camera() { return Managers::CameraManager::Instance()->CurrentStatus(); }
  std::string LevelName() {
    const auto& data = Managers::LevelManager::Instance()->ActiveLevelData();
    return data ? data.Name() : "";
  }

  engine::GameObject* Object(std::string_view name) { return session_->engine().scene().FindObject(name); }
  bool Shown(std::string_view name) {
    engine::GameObject* object = Object(name);
    return object && object->ActiveInHierarchy();
  }
  std::string TextOf(std::string_view name) {
    engine::GameObject* object = Object(name);
    auto* text = object ? object->GetComponent<engine::UITextMesh>() : nullptr;
    return text ? text->RawText() : "<no text " + std::string(name) + ">";
  }
  // How often the haptics library played `preset`, and how often the sound `name` was asked for.
  int Haptics(engine::HapticPreset preset) {
    int n = 0;
    for (const engine::HapticRecord& played : session_->engine().haptics().Recent()) n += played.preset == preset;
    return n;
  }
  std::uint64_t Sounds(std::string_view name) { return session_->engine().sound().RequestCount(name); }
  int Stored(const char* key) { return session_->store().GetInt(key, -1); }

  // A tap on the board, clear of the interface.
  void TapBoard() { session_->engine().touch().Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f}); }
  // A tap in the middle of a button (or any UI object) by its name.
  void TapOn(std::string_view name) {
    engine::GameObject* object = Object(name);
    ASSERT_TRUE(object) << name;
    auto* rect = object->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect) << name;
    session_->engine().touch().Tap(rect->ScreenRect().Center());
  }

  // The catcher of the loaded level worth the most.
  static const ChallengeCatcher* BestCatcher() {
    engine::GameObject* level = Managers::LevelManager::Instance()->SpawnedLevelObject();
    const ChallengeCatcher* best = nullptr;
    if (!level) return best;
    for (ChallengeCatcher* catcher : level->GetComponentsInChildren<ChallengeCatcher>())
      if (!best || catcher->Value() > best->Value()) best = catcher;
    return best;
  }

  // A simple aiming player: each time the drop point passes `aside` units off the middle of the
  // best catcher it taps. Runs until the play ends or `seconds` pass; whether it won.
  bool PlayAiming(double seconds, float aside = 0) {
    const ChallengeCatcher* best = BestCatcher();
    EXPECT_TRUE(best);
    if (!best) return false;
    const float target = best->transform().Position().x + aside;
    int wait = 0;
    RunUntil(
        [&] {
          if (!Core().IsGameStarted()) return true;
          engine::GameObject* drop = Object("Drop Point");
          if (wait > 0) {
            --wait;
          } else if (Play().CanDrop() && drop && std::abs(drop->transform().Position().x - target) < 0.1f) {
            TapBoard();
            wait = 12;  // the tap lands two frames on; then let the dropper move on
          }
          return false;
        },
        seconds);
    EXPECT_FALSE(Core().IsGameStarted()) << "the play ends within " << seconds << " s";
    return !Core().IsGameStarted() && Camera() == Managers::CameraManager::CameraStatus::WinCamera;
  }

  // Taps as fast as the board takes them until play ends; the game time of the last drop.
  double DropAllQuickly() {
    double lastDrop = 0;
    int wait = 0;
    RunUntil(
        [&] {
          if (wait > 0) {
            --wait;
          } else if (Play().CanDrop()) {
            TapBoard();
            lastDrop = engine::Time::Clock();
            wait = 3;  // the tap lands two frames on
          }
          return !Core().IsGameStarted();
        },
        60);
    return lastDrop;
  }

  // Starts the loaded level with a tap and waits out the count-down.
  void StartLevel() {
    TapBoard();
    ASSERT_TRUE(RunUntil([] { return Core().IsGameStarted(); }, 1)) << "a tap on the start screen starts play";
    ASSERT_TRUE(RunUntil([] { return Play().CanDrop(); }, 4)) << "the count-down ends";
  }

  testing_support::LogCapture log_;
  testing_support::TempFolder temp_{"pegfall-challenges"};

 private:
  std::filesystem::path assets_ = Assets();
  std::unique_ptr<GameSession> session_;
};

}  // namespace challenge_testing

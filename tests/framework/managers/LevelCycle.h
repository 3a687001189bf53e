#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "support/LogCapture.h"

namespace level_testing {

// Plays the framework's game cycle on a scene that holds an ActionManager, a CoreManager with
// autoStart on and a LevelManager with AutoLoad on. Made when the scene has been loaded, before
// its first frame, it listens from the start: the first level loads within the scene's first
// frames and play starts; a win ends play; the next level loads and play starts again; a loss
// and a reload load the same level afresh. `expected` names the level data loaded for the
// stored level numbers 0, 1, 2, ... (at least three).
class LevelCycle {
 public:
  LevelCycle(engine::Engine& engine, testing_support::LogCapture& log) : engine_(engine), log_(log) {
    actions_ = Managers::ActionManager::Instance().Get();
    core_ = Managers::CoreManager::Instance().Get();
    levels_ = Managers::LevelManager::Instance().Get();
    if (actions_) Listen();
    log_.Clear();
  }

  void Play(const std::vector<std::string>& expected) {
    ASSERT_TRUE(actions_ && core_ && levels_) << "the scene lacks a manager of the game cycle";
    ASSERT_GE(expected.size(), 3u);
    // Start-up waits one frame before it loads (the exact frame is the loader's own test).
    for (int frame = 0; frame < 3 && !levels_->LevelIsLoaded(); ++frame) engine_.RunFrames(1);
    ExpectLoaded(expected[0], 0, {"OnNewLevelLoaded", "OnGameStarted"});

    core_->WinGame();
    Expect({"OnGameWin", "OnGameEnded"});
    EXPECT_FALSE(core_->IsGameStarted());
    engine::Ref<engine::GameObject> first = levels_->SpawnedLevelObject();
    core_->IncreaseLevel();
    ExpectLoaded(expected[1], 1, {"OnLevelChanged 1", "OnNewLevelLoaded", "OnGameStarted"});
    EXPECT_FALSE(first) << "the previous level is destroyed at once";

    core_->LostGame();
    Expect({"OnGameLost", "OnGameEnded"});
    engine::Ref<engine::GameObject> before = levels_->SpawnedLevelObject();
    core_->ReloadLevel();
    ExpectLoaded(expected[1], 1, {"OnLevelChanged 1", "OnNewLevelLoaded", "OnGameStarted", "OnGameRestarted"});
    EXPECT_FALSE(before) << "a reload instantiates the level afresh";

    for (std::size_t level = 2; level < expected.size(); ++level) {
      core_->WinGame();
      Expect({"OnGameWin", "OnGameEnded"});
      core_->IncreaseLevel();
      ExpectLoaded(expected[level], static_cast<int>(level),
                   {"OnLevelChanged " + std::to_string(level), "OnNewLevelLoaded", "OnGameStarted"});
    }
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
  }

 private:
  void Listen() {
    auto note = [this](const char* name) { return [this, name] { journal_.push_back(name); }; };
    actions_->OnGameStarted.Add(note("OnGameStarted"));
    actions_->OnGameEnded.Add(note("OnGameEnded"));
    actions_->OnNewLevelLoaded.Add(note("OnNewLevelLoaded"));
    actions_->OnGameLost.Add(note("OnGameLost"));
    actions_->OnGameWin.Add(note("OnGameWin"));
    actions_->OnGameRestarted.Add(note("OnGameRestarted"));
    actions_->OnLevelChanged.Add([this](int level) { journal_.push_back("OnLevelChanged " + std::to_string(level)); });
  }
  void Expect(const std::vector<std::string>& raised) {
    EXPECT_EQ(journal_, raised);
    journal_.clear();
  }
  void ExpectLoaded(const std::string& name, int storedLevel, const std::vector<std::string>& raised) {
    Expect(raised);
    EXPECT_EQ(levels_->ActiveLevelData().Name(), name) << "stored level " << storedLevel;
    EXPECT_EQ(engine::Prefs::GetInt(Managers::CoreManager::LevelSaveKey), storedLevel);
    EXPECT_TRUE(core_->IsGameStarted());
    const engine::GameObject* spawned = levels_->SpawnedLevelObject();
    ASSERT_NE(spawned, nullptr) << name;
    EXPECT_EQ(spawned->GetComponent<Managers::Level>(), levels_->ActiveLevel()) << "the template's Level marker";
    EXPECT_EQ(spawned->Name(), name + " Level");
    EXPECT_EQ(levels_->transform().ChildCount(), 1u) << "only the loaded level under the loader";
  }

  engine::Engine& engine_;
  testing_support::LogCapture& log_;
  Managers::ActionManager* actions_ = nullptr;
  Managers::CoreManager* core_ = nullptr;
  Managers::LevelManager* levels_ = nullptr;
  std::vector<std::string> journal_;
};

}  // namespace level_testing

#pragma once

#include <string>

#include "framework/core/IStats.h"
#include "framework/managers/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
class TouchController;
}  // namespace engine

namespace Managers {

class ActionManager;

// The framework's game state: waiting or playing (never stored), the player's level number and
// money (kept only in the preference store, read and written at every access), and the device
// settings applied on creation (the touch controller switched off outside play when asked, the
// frame rate). Every change is announced through ActionManager's actions; the operations that
// need a state refuse with an error log and change nothing.
//
// Play starts by itself when autoStart is on: on every OnNewLevelLoaded when the scene has a
// LevelManager, otherwise one frame after start-up and again on every level change or restart.
class CoreManager final : public Singleton<CoreManager>, public Core::Interfaces::IStats {
 public:
  static constexpr const char* LevelSaveKey = "game_level";
  static constexpr const char* MoneySaveKey = "main_money";
  static constexpr const char* FirstSessionSaveKey = "first_session";

  static constexpr const char* kAlreadyStarted =
      "Game is already started. You can not start the game after it is started already";
  static constexpr const char* kWinWhileWaiting = "Gameplay is not started you can not trigger win game action";
  static constexpr const char* kLoseWhileWaiting = "Gameplay is not started you can not trigger lost game action";
  static constexpr const char* kLevelDuringPlay = "Gameplay is continuing You can not increase level during a gameplay";
  static constexpr const char* kNoTouchController =
      "The scene has no TouchController: CoreManager cannot switch input for gameplay";

  // Editor settings.
  bool autoSave = true;
  bool autoStart = true;
  int lockFrameRate = 60;
  bool allowInputOnlyInGameplay = false;

  bool IsGameStarted() const { return isGameStarted_; }
  int Level() const;
  int Money() const;
  bool IsFirstSession() const;
  // For game code; nothing in the framework writes it.
  void SetFirstSession(bool first);

  void StartGame();
  void WinGame();
  void LostGame();
  void IncreaseLevel();
  void ReloadLevel();
  void SetLevel(int levelIndex);
  // Neither refuses a negative amount. A result outside the range of an int is refused with an
  // error and changes nothing.
  void EarnMoney(int amount);
  // False, changing nothing, when there is too little money (or the result would not fit).
  bool SpendMoney(int amount);
  // Erases the whole preference store, the game's own keys too. So does the destruction of the
  // registered manager with autoSave off (not that of a duplicate removed at creation).
  void ClearSaveData();

  // "v <version>", whether play runs, and the smoothed frame time.
  std::string GetStats() override;
  float FrameTimeAverage() const { return _fpsDeltaTime; }

  // The command line chose the frame rate: creation then leaves it (and vsync) alone.
  static void LeaveFrameRateToCommandLine(bool leave) { frameRateFromCommandLine_ = leave; }

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void SetLevelValue(int level);
  void SetMoneyValue(int money);
  void EndGame(bool won);
  void SwitchInput(bool on);
  engine::Routine StartUp();

  static inline bool frameRateFromCommandLine_ = false;

  float _fpsDeltaTime = 0;
  engine::Ref<engine::TouchController> _inputController;
  bool isGameStarted_ = false;
  bool removedAsDuplicate_ = false;
};

}  // namespace Managers

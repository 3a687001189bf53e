/*
 * Keeps the waiting or playing state and guards the moves between the two, while level and money
 * go straight to the preference store. OnCreate applies input and frame-rate settings, and StartUp
 * then arranges how play begins. StartGame and EndGame raise their actions first and flip
 * isGameStarted_ afterwards, so listeners still see the old state. Level and money changes work
 * the other way round: the value is stored first, so a listener reading it back gets the new one.
 */
#include "framework/managers/CoreManager.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "framework/managers/ActionManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/TouchController.h"
#include "platform/log/Log.h"
#include "platform/prefs/CheckedPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/window/FrameRate.h"

namespace Managers {

namespace {

// Share of the gap to the latest frame time closed at each frame. From 0 with steady 20 ms frames,
// the average reads 2, then 3.8, then 5.42 ms.
constexpr float kFrameTimeSmoothing = 0.1f;
constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();

// Takes 64 bits so that a sum or difference can be tested before it is narrowed to int.
bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Every action goes to the manager of the scene; without one nobody can listen, so the raise
// is skipped (the scene's author learns it from the error logged at start-up).
ActionManager* Actions() { return ActionManager::Instance().Get(); }

}  // namespace

// Checked reads: a stored value that is no int (a hand edit, another build) is named in a
// warning instead of passing for a fresh install.
int CoreManager::Level() const { return engine::CheckedPrefs::IntInRange(LevelSaveKey, 0, kLeast, kMost); }
int CoreManager::Money() const { return engine::CheckedPrefs::IntInRange(MoneySaveKey, 0, kLeast, kMost); }
// A missing key reads as 1, so the session counts as the first until SetFirstSession(false) stores
// 0, and again after the store is erased.
bool CoreManager::IsFirstSession() const { return engine::Prefs::GetInt(FirstSessionSaveKey, 1) == 1; }
void CoreManager::SetFirstSession(bool first) { engine::Prefs::SetInt(FirstSessionSaveKey, first ? 1 : 0); }
void CoreManager::SetLevelValue(int level) { engine::Prefs::SetInt(LevelSaveKey, level); }
void CoreManager::SetMoneyValue(int money) { engine::Prefs::SetInt(MoneySaveKey, money); }

void CoreManager::OnCreate() {
  // Has to come first: the duplicate test below depends on its outcome.
  Singleton<CoreManager>::OnCreate();
  if (IsMarkedForDestroy()) {  // a duplicate: the registered manager owns the settings and the save
    removedAsDuplicate_ = true;
    return;
  }
  // The platform's screen is portrait by construction (the window opens tall, the headless
  // screen is 540 x 960), so there is no orientation to set here.
  _inputController = scene().FindComponent<engine::TouchController>();
  if (!_inputController) {
    engine::Log::Error(kNoTouchController);
    return;
  }
  // Play has not begun yet, so input starts off; StartGame switches it on and EndGame off again.
  if (allowInputOnlyInGameplay) SwitchInput(false);
  if (!frameRateFromCommandLine_) {
    engine::FrameRate::SetTarget(lockFrameRate);
    engine::FrameRate::SetVSyncCount(0);
  }
}

void CoreManager::OnBeforeFirstFrame() {
  if (!Actions()) engine::Log::Error("There is no ActionManager in the scene: CoreManager announces nothing");
  StartRoutine(StartUp());
}

engine::Routine CoreManager::StartUp() {
  const engine::Ref<LevelManager> levels = Singleton<LevelManager>::Request();
  if (!autoStart) co_return;
  if (levels) {
    // With a LevelManager, play starts inside the raise of OnNewLevelLoaded, so OnGameStarted is
    // raised before the remaining listeners of that load have run.
    if (ActionManager* actions = Actions()) actions->OnNewLevelLoaded.Add(this, &CoreManager::StartGame);
    co_return;
  }
  // Raised at once, OnGameStarted would miss a component that subscribes in its own
  // OnBeforeFirstFrame, as CameraManager does, and had not run it yet.
  co_await engine::NextFrame{};
  StartGame();
  if (ActionManager* actions = Actions()) {
    actions->OnLevelChanged.Add(this, [this](int) { StartGame(); });
    actions->OnGameRestarted.Add(this, &CoreManager::StartGame);
  }
}

void CoreManager::OnFrame() {
  // Unscaled time keeps the reading true to real frame time when game time is slowed or stopped.
  _fpsDeltaTime += (engine::Time::UnscaledDelta() - _fpsDeltaTime) * kFrameTimeSmoothing;
}

void CoreManager::OnDestroy() {
  // A duplicate never ran the session; erasing on its removal would throw away the progress
  // of the manager that does.
  if (!autoSave && !removedAsDuplicate_) engine::Prefs::DeleteAll();
}

// Does nothing when OnCreate found no controller, so callers need no test of their own.
void CoreManager::SwitchInput(bool on) {
  if (engine::TouchController* controller = _inputController.Get()) controller->SetEnabled(on);
}

void CoreManager::StartGame() {
  if (isGameStarted_) {
    engine::Log::Error(kAlreadyStarted);
    return;
  }
  // While these listeners run, IsGameStarted() is still false: a WinGame or LostGame called from
  // one of them is refused as not started. Input follows only after the last listener has
  // returned.
  if (ActionManager* actions = Actions()) actions->OnGameStarted.Raise();
  isGameStarted_ = true;
  if (allowInputOnlyInGameplay) SwitchInput(true);
}

void CoreManager::WinGame() { EndGame(true); }
void CoreManager::LostGame() { EndGame(false); }

void CoreManager::EndGame(bool won) {
  if (!isGameStarted_) {
    engine::Log::Error(won ? kWinWhileWaiting : kLoseWhileWaiting);
    return;
  }
  // The outcome is announced before the general end. The flag stays true through both raises, so a
  // listener that calls IncreaseLevel or ReloadLevel here is refused; such calls have to wait
  // until EndGame has returned.
  if (ActionManager* actions = Actions()) {
    (won ? actions->OnGameWin : actions->OnGameLost).Raise();
    actions->OnGameEnded.Raise();
  }
  isGameStarted_ = false;
  if (allowInputOnlyInGameplay) SwitchInput(false);
}

void CoreManager::IncreaseLevel() {
  if (isGameStarted_) {
    engine::Log::Error(kLevelDuringPlay);
    return;
  }
  // Adding 1 to the largest int would overflow, which is undefined for signed numbers.
  if (Level() == std::numeric_limits<int>::max()) {
    engine::Log::Error("The level number is at its largest and cannot be increased");
    return;
  }
  SetLevelValue(Level() + 1);
  if (ActionManager* actions = Actions()) actions->OnLevelChanged.Raise(Level());
}

// Stores nothing: listeners of OnLevelChanged receive the number they already had, so that action
// does not prove the level differs. OnGameRestarted follows it.
void CoreManager::ReloadLevel() {
  if (isGameStarted_) {
    engine::Log::Error(kLevelDuringPlay);
    return;
  }
  if (ActionManager* actions = Actions()) {
    actions->OnLevelChanged.Raise(Level());
    actions->OnGameRestarted.Raise();
  }
}

// Accepts any int, negatives included, and raises the action even when the number equals the
// stored one.
void CoreManager::SetLevel(int levelIndex) {
  SetLevelValue(levelIndex);
  if (ActionManager* actions = Actions()) actions->OnLevelChanged.Raise(Level());
}

void CoreManager::EarnMoney(int amount) {
  // Widened before adding, so the sum itself cannot overflow: 2147483647 plus 1 becomes
  // 2147483648, which FitsInt refuses.
  const std::int64_t total = std::int64_t{Money()} + amount;
  if (!FitsInt(total)) {
    engine::Log::Error("Money " + std::to_string(Money()) + " plus " + std::to_string(amount) +
                       " does not fit in a whole number; the money stays as it is");
    return;
  }
  SetMoneyValue(static_cast<int>(total));
  if (ActionManager* actions = Actions()) actions->OnMoneyChanged.Raise(Money());
}

bool CoreManager::SpendMoney(int amount) {
  // An amount equal to the money passes and leaves 0. A negative amount passes whenever the money
  // is not below it, and adds: 10 less -5 leaves 15.
  if (Money() < amount) return false;
  // The test above keeps this at 0 or more, so only the upper limit can be exceeded, for example
  // by 2147483647 less -1.
  const std::int64_t left = std::int64_t{Money()} - amount;
  if (!FitsInt(left)) {
    engine::Log::Error("Money " + std::to_string(Money()) + " less " + std::to_string(amount) +
                       " does not fit in a whole number; the money stays as it is");
    return false;
  }
  SetMoneyValue(static_cast<int>(left));
  if (ActionManager* actions = Actions()) actions->OnMoneyChanged.Raise(Money());
  return true;
}

// Raises no action and leaves the play state alone. Level() and Money() read 0 from here on, but
// listeners are not told.
void CoreManager::ClearSaveData() {
  engine::Log::Info("Save data cleared!");
  engine::Prefs::DeleteAll();
}

// An average of 0.02 s prints as "20.0 ms (50 fps)".
std::string CoreManager::GetStats() {
  char timing[64];
  // Before the first frame there is no frame time to divide by.
  if (_fpsDeltaTime > 0)
    std::snprintf(timing, sizeof timing, "%.1f ms (%.0f fps)", _fpsDeltaTime * 1000.0, 1.0 / _fpsDeltaTime);
  else
    std::snprintf(timing, sizeof timing, "0.0 ms (-- fps)");
  return std::string("v ") + PEGFALL_VERSION + "\nGameplay is started: " + (isGameStarted_ ? "True" : "False") +
         "\n" + timing;
}

void CoreManager::Register(engine::ComponentRegistry& registry) {
  // Level and money are not published as fields because they live in the preference store; the
  // operations are the way to change them by name.
  registry.Register<CoreManager>("CoreManager")
      .Field("autoSave", &CoreManager::autoSave)
      .Field("autoStart", &CoreManager::autoStart)
      .Field("lockFrameRate", &CoreManager::lockFrameRate)
      .Field("allowInputOnlyInGameplay", &CoreManager::allowInputOnlyInGameplay)
      .Operation("StartGame", &CoreManager::StartGame)
      .Operation("WinGame", &CoreManager::WinGame)
      .Operation("LostGame", &CoreManager::LostGame)
      .Operation("IncreaseLevel", &CoreManager::IncreaseLevel)
      .Operation("ReloadLevel", &CoreManager::ReloadLevel)
      .Operation("SetLevel", &CoreManager::SetLevel)
      .Operation("EarnMoney", &CoreManager::EarnMoney)
      .Operation("SpendMoney", &CoreManager::SpendMoney)
      .Operation("ClearSaveData", &CoreManager::ClearSaveData);
}

}  // namespace Managers

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/managers/Level.h"
#include "framework/managers/LevelData.h"
#include "framework/managers/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace Managers {

class CoreManager;

// Turns the player's level number into a loaded level: the level's template instantiated as a
// child of this object. It holds the play order (Levels) and the catalogue (AllLevels); the
// remote "levelFunnel" may replace the play order by names from the catalogue. Level numbers
// past the end of the play order repeat from the remote "repeatStartLevelIndex", or pick a
// random level when there is none. Every finished load raises OnNewLevelLoaded; while AutoLoad
// is on the manager loads the stored level one frame after start-up and reloads on every
// OnLevelChanged.
//
// A development run (SetDevelopmentRun, the command line's --test-level) plays a level placed
// by hand under the manager in place (design mode), and TestLevelIndex, when 0 or more, forces
// that entry of the play order at every load. Shipped runs ignore both.
//
// Out-of-range input never reads outside the play order: a negative level number loads the
// first level, a repeat point below -1 counts as -1, and a funnel that cannot be used (not
// JSON, no "levelKeys", an unknown or duplicate name) leaves the authored order in place, each
// with a log line that says so. The empty funnel "{}" is the setting's default: no funnel.
class LevelManager : public Singleton<LevelManager> {
 public:
  static constexpr const char* kFunnelKey = "levelFunnel";
  static constexpr const char* kRepeatStartKey = "repeatStartLevelIndex";
  static constexpr const char* kNoLevels =
      "There is no level assigned to level manager. You have to assign level data to run the game.";

  bool AutoLoad = true;
  int TestLevelIndex = -1;

  bool InDesignMode() const { return inDesignMode_; }
  int NumberOfTotalLevels() const { return numberOfTotalLevels_; }
  Level* ActiveLevel() const { return activeLevel_.Get(); }
  const Settings::LevelDataRef& ActiveLevelData() const { return activeLevelData_; }
  bool LevelIsLoaded() const { return static_cast<bool>(activeLevelData_); }
  // The manager's first child (the instantiated level), or nullptr.
  engine::GameObject* SpawnedLevelObject() const;
  // The play order in force (after the funnel).
  const std::vector<Settings::LevelDataRef>& PlayOrder() const { return Levels; }
  // For code that builds a loader without a scene file (tools, tests): the authored play order
  // and catalogue, before start-up.
  void SetLevels(std::vector<Settings::LevelDataRef> levels, std::vector<Settings::LevelDataRef> catalogue);

  void LoadLevel(int levelIndex);
  // Destroys the loaded level's objects at once; does nothing when no level is loaded, so a
  // hand-placed design level is never removed.
  void ClearLoadedLevel();

  // The entry of a play order of `count` levels that level number `levelIndex` loads, with the
  // repeat point `repeatStart`; nothing when a random entry is to be drawn. `levelIndex` is 0
  // or more and `count` 1 or more.
  static std::optional<int> EntryFor(int levelIndex, int count, int repeatStart);

  // Development runs: design mode and the test level are honoured. `testLevelIndex` 0 or more
  // overrides every manager's TestLevelIndex; -1 leaves the scene's own.
  static void SetDevelopmentRun(bool on, int testLevelIndex = -1);
  static bool IsDevelopmentRun() { return developmentRun_; }

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Ref<CoreManager> coreManager;
  int numberOfTotalLevels_ = 0;

 private:
  engine::Routine StartUp();
  void ApplyLevelFunnel();
  bool TakeHandPlacedLevel();
  int StoredLevel() const;
  int RepeatStart() const;
  int EntryForLevel(int levelIndex) const;
  void LoadEntry(int entry);

  static inline bool developmentRun_ = false;
  static inline int developmentTestLevel_ = -1;

  bool inDesignMode_ = false;
  engine::Ref<Level> activeLevel_;
  std::vector<Settings::LevelDataRef> Levels;
  std::vector<Settings::LevelDataRef> AllLevels;
  Settings::LevelDataRef activeLevelData_;
  bool followsLevelChanges_ = false;
};

}  // namespace Managers

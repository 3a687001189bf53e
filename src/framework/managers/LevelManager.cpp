/*
 * Runs the path from a level number to an instantiated level. StartUp settles the play order once,
 * waits a frame, then either adopts a hand-placed level or loads the stored one and subscribes to
 * level changes. From then on each change enters through LoadLevel, which picks an entry by test
 * index, by direct index, by the repeat rule or at random, and LoadEntry swaps the old level for
 * the new one. activeLevelData_ is what marks a level as loaded, and ClearLoadedLevel relies on it
 * to decide whether there is something to destroy.
 */
#include "framework/managers/LevelManager.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelRemote.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/RemoteConfigService.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

using Settings::LevelDataRef;

void LevelManager::SetDevelopmentRun(bool on, int testLevelIndex) {
  developmentRun_ = on;
  // Switching the development run off also drops the test level, so a later run cannot inherit it.
  developmentTestLevel_ = on ? testLevelIndex : -1;
}

// StartUp counts the play order and matches the funnel against the catalogue just once, so both
// lists must be in place by then.
void LevelManager::SetLevels(std::vector<LevelDataRef> levels, std::vector<LevelDataRef> catalogue) {
  Levels = std::move(levels);
  AllLevels = std::move(catalogue);
}

engine::GameObject* LevelManager::SpawnedLevelObject() const {
  const engine::Transform& self = transform();
  return self.ChildCount() > 0 ? &self.Child(0).gameObject() : nullptr;
}

void LevelManager::OnBeforeFirstFrame() { StartRoutine(StartUp()); }

engine::Routine LevelManager::StartUp() {
  coreManager = Singleton<CoreManager>::Request();
  if (!coreManager) engine::Log::Error("LevelManager has no CoreManager to read the level number from; level 0 is played");
  // Set before the first load, since LoadLevel reads only TestLevelIndex.
  if (developmentRun_ && developmentTestLevel_ >= 0) TestLevelIndex = developmentTestLevel_;
  // The funnel comes before the count because it may replace Levels. It is read only here, so a
  // configuration that arrives later does not reorder a running game.
  ApplyLevelFunnel();
  numberOfTotalLevels_ = static_cast<int>(Levels.size());
  co_await engine::NextFrame{};

  // Tried before the empty-order check, as a hand-placed level needs no play order. Returning here
  // also skips the subscription, so level changes do not load over the design level.
  if (developmentRun_ && TakeHandPlacedLevel()) co_return;
  if (numberOfTotalLevels_ == 0) {
    engine::Log::Error(kNoLevels);
    engine::Destroy(&gameObject());
    co_return;
  }
  if (!AutoLoad) co_return;
  LoadLevel(StoredLevel());
  if (ActionManager* actions = ActionManager::Instance().Get()) {
    // Subscribed after the first load, so a level change raised by a listener during that load
    // does not start a second load inside it.
    actions->OnLevelChanged.Add(this, &LevelManager::LoadLevel);
    followsLevelChanges_ = true;
  } else {
    engine::Log::Error("There is no ActionManager in the scene: LevelManager cannot follow level changes");
  }
}

// A level placed by hand on this object or under it is played as it stands.
bool LevelManager::TakeHandPlacedLevel() {
  // A Level on the manager's own object wins over one found below it.
  Level* placed = GetComponent<Level>();
  if (!placed) {
    for (Level* candidate : scene().FindComponents<Level>())
      if (candidate->transform().IsChildOf(transform())) {
        placed = candidate;
        break;
      }
  }
  if (!placed) return false;
  activeLevel_ = placed;
  // activeLevelData_ stays empty in design mode, so LevelIsLoaded() is false even though
  // ActiveLevel() returns the placed level.
  inDesignMode_ = true;
  if (ActionManager* actions = ActionManager::Instance().Get()) actions->OnNewLevelLoaded.Raise();
  return true;
}

int LevelManager::StoredLevel() const { return coreManager ? coreManager->Level() : 0; }

void LevelManager::ApplyLevelFunnel() {
  const Core::Remote::RemoteConfigService* service = Core::Remote::RemoteConfigService::Current();
  if (!service || !service->AppConfig().HasKey(kFunnelKey)) return;
  std::string error;
  const std::optional<LevelRemote> funnel = LevelRemote::Parse(service->AppConfig().GetJson(kFunnelKey, "{}"), error);
  if (!funnel) {
    // An empty error means the funnel was "{}", which is a normal setting and not worth a log
    // line.
    if (!error.empty())
      engine::Log::Error("The level funnel cannot be used: " + error + "; the authored level order is played");
    return;
  }
  std::map<std::string, LevelDataRef> catalogue;
  for (const LevelDataRef& level : AllLevels) {
    if (level.Name().empty()) {
      engine::Log::Error("There is not defined key for level " + level.Name());
      return;
    }
    // emplace leaves the first entry in place and reports false on a repeated name; with two
    // levels under one key the funnel could not tell which is meant.
    if (!catalogue.emplace(level.Name(), level).second) {
      engine::Log::Error("Two levels of the catalogue share the key " + level.Name() +
                         "; the authored level order is played");
      return;
    }
  }
  // Built aside and moved into Levels only when every key is resolved, so an unknown key halfway
  // leaves the authored order whole. Keys are looked up, not used up: "A", "B", "A" plays the
  // first level twice.
  std::vector<LevelDataRef> order;
  for (const std::string& key : funnel->levelKeys) {
    const auto found = catalogue.find(key);
    if (found == catalogue.end()) {
      engine::Log::Warning("There is no level defined with key " + key);
      return;
    }
    order.push_back(found->second);
  }
  Levels = std::move(order);
}

std::optional<int> LevelManager::EntryFor(int levelIndex, int count, int repeatStart) {
  if (levelIndex < count) return levelIndex;
  // This also keeps the divisor below at 1 or more.
  if (repeatStart <= -1 || repeatStart >= count) return std::nullopt;
  const std::int64_t past = std::int64_t{levelIndex} - count;
  // The entries from repeatStart to the last form the loop. With 10 levels and a repeat start of 4
  // the loop has 6 entries: level 10 gives 4 + 0 = 4, level 15 gives 9, level 16 gives 4 again,
  // and level 23 gives 4 + 13 % 6 = 5.
  return static_cast<int>(repeatStart + past % (count - repeatStart));
}

int LevelManager::RepeatStart() const {
  const engine::Ref<RemoteConfig> remote = Singleton<RemoteConfig>::Instance();
  if (!remote) {
    engine::Log::Warning("There is no RemoteConfig: levels past the last one are picked at random");
    return -1;
  }
  const int repeatStart = remote->GetInt(kRepeatStartKey, -1);
  if (repeatStart < -1)
    engine::Log::Warning(std::string(kRepeatStartKey) + " " + std::to_string(repeatStart) +
                         " is below -1: levels past the last one are picked at random");
  // Values below -1 are returned as they are; EntryFor treats them like -1.
  return repeatStart;
}

int LevelManager::EntryForLevel(int levelIndex) const {
  const int count = static_cast<int>(Levels.size());
  if (levelIndex < 0) {
    engine::Log::Warning("Level number " + std::to_string(levelIndex) + " is below 0; the first level is loaded");
    return 0;
  }
  // The repeat point is looked up only for levels past the end, so its warnings do not appear
  // during the authored levels. The -1 passed otherwise is not used, because EntryFor returns the
  // index first.
  if (const std::optional<int> entry = EntryFor(levelIndex, count, levelIndex < count ? -1 : RepeatStart()))
    return *entry;
  return engine::Random::Range(0, count);  // drawn anew at every load
}

void LevelManager::LoadLevel(int levelIndex) {
  const int count = static_cast<int>(Levels.size());
  if (count == 0) {
    engine::Log::Error(kNoLevels);
    return;
  }
  if (developmentRun_ && TestLevelIndex >= 0) {
    // The clamped value is stored: a test index of 12 with 5 levels becomes 4 and stays 4 for
    // later loads. The requested level number plays no part here.
    TestLevelIndex = std::min(TestLevelIndex, count - 1);
    LoadEntry(TestLevelIndex);
    return;
  }
  LoadEntry(EntryForLevel(levelIndex));
}

// The entry must lie inside Levels, which LoadLevel ensures by refusing an empty order first.
void LevelManager::LoadEntry(int entry) {
  // The old level goes before the new entry is checked, so an entry without data leaves nothing
  // loaded.
  ClearLoadedLevel();
  const LevelDataRef& level = Levels[static_cast<std::size_t>(entry)];
  if (!level) {
    engine::Log::Error("Entry " + std::to_string(entry) + " of the level order has no level data; nothing is loaded");
    return;
  }
  activeLevelData_ = level;
  // Without a template the level still counts as loaded, with activeLevel_ null, and the event
  // below is still raised.
  if (level->levelTemplate) {
    engine::GameObject& spawned = level->levelTemplate->Instantiate(gameObject());
    activeLevel_ = spawned.GetComponent<Level>();
  }
  // Raised last, so listeners already see the new level and its data.
  if (ActionManager* actions = ActionManager::Instance().Get()) actions->OnNewLevelLoaded.Raise();
}

void LevelManager::ClearLoadedLevel() {
  if (!LevelIsLoaded()) return;
  // A copy: destroying a child takes it out of the list.
  const std::vector<engine::Transform*> children = transform().Children();
  // This takes every child of the manager, not only the spawned level, so nothing that must
  // outlive a level belongs under this object.
  for (engine::Transform* child : children) engine::DestroyImmediate(&child->gameObject());
  activeLevelData_ = {};
  activeLevel_ = nullptr;
}

void LevelManager::OnDestroy() {
  // The flag is set only once the handler was added, so runs that ended early in StartUp have
  // nothing to remove.
  if (!AutoLoad || !followsLevelChanges_) return;
  if (ActionManager* actions = ActionManager::Instance().Get())
    actions->OnLevelChanged.Remove(this, &LevelManager::LoadLevel);
}

void LevelManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<LevelManager>("LevelManager")
      .Field("AutoLoad", &LevelManager::AutoLoad)
      .Field("Levels", &LevelManager::Levels)
      .Field("AllLevels", &LevelManager::AllLevels)
      .Field("TestLevelIndex", &LevelManager::TestLevelIndex)
      .Operation("LoadLevel", &LevelManager::LoadLevel)
      .Operation("ClearLoadedLevel", &LevelManager::ClearLoadedLevel);
}

}  // namespace Managers

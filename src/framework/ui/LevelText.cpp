/*
 * Writes the level once at start and again from the number each change notification carries, with
 * listening_ recording whether there is a handler to remove at the end.
 */
#include "framework/ui/LevelText.h"

#include <string>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void LevelText::OnBeforeFirstFrame() {
  _coreManager = Managers::CoreManager::Request();
  if (!_coreManager) return;
  if (engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance()) {
    actions->OnLevelChanged.Add(this, &LevelText::LevelIsChanged);
    listening_ = true;
  }
  // The notification reports changes only, so the current level is written directly; a stored 0
  // shows as 1.
  LevelIsChanged(_coreManager->Level());
}

// Counted wide: the largest stored level shows as the number after it, not wrapped negative.
void LevelText::LevelIsChanged(int level) { UpdateText(std::to_string(static_cast<long long>(level) + 1)); }

void LevelText::OnDestroy() {
  // False when start-up found no core or action manager, or did not run.
  if (!listening_) return;
  if (engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance())
    actions->OnLevelChanged.Remove(this, &LevelText::LevelIsChanged);
}

void LevelText::Register(engine::ComponentRegistry& registry) {
  registry.Register<LevelText>("LevelText").Inherits<TextController>();
}

}  // namespace Core::UI

/*
 * Finds the action manager on demand and answers name and description queries through it. Both
 * queries start with Find, so a failed search is simply tried again at the next call.
 */
#include "framework/triggers/ActionManagerCache.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Core::ActionTriggers {

Managers::ActionManager* ActionManagerCache::Find() {
  // With no current engine the search is skipped and the result is null.
  if (!cached_) {
    if (engine::Engine* engine = engine::Engine::Current())
      cached_ = engine->scene().FindComponent<Managers::ActionManager>();
  }
  return cached_.Get();
}

const std::map<std::string, std::string>* ActionManagerCache::Descriptions() {
  Managers::ActionManager* manager = Find();
  return manager ? &manager->Descriptions : nullptr;
}

std::vector<std::string> ActionManagerCache::EventNames() {
  Managers::ActionManager* manager = Find();
  return manager ? manager->GetActionNames() : std::vector<std::string>{kNoManagerChoice};
}

}  // namespace Core::ActionTriggers

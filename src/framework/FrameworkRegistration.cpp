#include "framework/FrameworkRegistration.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/KorvidSettings.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/managers/SceneLoader.h"
#include "framework/triggers/ActionTrigger.h"
#include "framework/triggers/FeedbackTrigger.h"
#include "framework/triggers/HapticManager.h"
#include "framework/triggers/HapticTrigger.h"

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  Settings::KorvidSettings::Register(registry);
  Managers::RemoteConfig::Register(registry);
  Managers::ActionManager::Register(registry);
  Managers::SceneLoader::Register(registry);
  Managers::HapticManager::Register(registry);
  Core::ActionTriggers::BaseTrigger::Register(registry);
  Core::ActionTriggers::HapticTrigger::Register(registry);
  Core::ActionTriggers::FeedbackTrigger::Register(registry);
  Core::ActionTriggers::ActionTrigger::Register(registry);
}

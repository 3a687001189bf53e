#include "framework/FrameworkRegistration.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/KorvidSettings.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/managers/SceneLoader.h"

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  Settings::KorvidSettings::Register(registry);
  Managers::RemoteConfig::Register(registry);
  Managers::ActionManager::Register(registry);
  Managers::SceneLoader::Register(registry);
}

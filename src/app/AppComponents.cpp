#include "app/AppComponents.h"

#include "app/BallTriggerCounter.h"
#include "app/BootSceneLoader.h"
#include "app/Physics2DSettings.h"
#include "platform/registry/ComponentRegistry.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) {
  BootSceneLoader::Register(registry);
  BallTriggerCounter::Register(registry);
  Physics2DSettings::Register(registry);
}

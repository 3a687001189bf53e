#include "app/AppComponents.h"

#include "app/BallTriggerCounter.h"
#include "app/BuildVersionText.h"
#include "app/Physics2DSettings.h"
#include "app/ServiceSettings.h"
#include "app/SplashMotion.h"
#include "platform/registry/ComponentRegistry.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) {
  BallTriggerCounter::Register(registry);
  Physics2DSettings::Register(registry);
  ServiceSettings::Register(registry);
  SplashMotion::Register(registry);
  BuildVersionText::Register(registry);
}

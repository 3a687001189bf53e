/*
 * Each layer adds its types to the one registry the caller passes by reference. The wider function
 * ends by calling the narrower one, so a new app component needs its Register call only in
 * RegisterAppComponents to reach the full catalogue as well.
 */
#include "app/AppComponents.h"

#include "app/BallTriggerCounter.h"
#include "app/BuildVersionText.h"
#include "app/Physics2DSettings.h"
#include "app/ServiceSettings.h"
#include "app/SplashMotion.h"
#include "framework/FrameworkRegistration.h"
#include "game/GameRegistration.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "services/ServiceRegistration.h"

void RegisterAppComponents(engine::ComponentRegistry& registry) {
  BallTriggerCounter::Register(registry);
  Physics2DSettings::Register(registry);
  ServiceSettings::Register(registry);
  SplashMotion::Register(registry);
  BuildVersionText::Register(registry);
}

void RegisterAllComponents(engine::ComponentRegistry& registry) {
  engine::RegisterPlatformComponents(registry);
  RegisterFrameworkComponents(registry);
  RegisterGameComponents(registry);
  RegisterServiceComponents(registry);
  RegisterAppComponents(registry);
}

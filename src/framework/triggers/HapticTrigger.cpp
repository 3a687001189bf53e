/*
 * Looks the haptic manager up once, after the base class has done its own start-up, and passes it
 * the configured preset whenever Trigger runs while that manager still exists.
 */
#include "framework/triggers/HapticTrigger.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::ActionTriggers {

void HapticTrigger::OnBeforeFirstFrame() {
  BaseTrigger::OnBeforeFirstFrame();
  _hapticManager = Managers::HapticManager::Request();
}

void HapticTrigger::Trigger() {
  if (Managers::HapticManager* manager = _hapticManager.Get()) manager->Haptic(presetType);
}

void HapticTrigger::Register(engine::ComponentRegistry& registry) {
  registry.Register<HapticTrigger>("HapticTrigger").Inherits<BaseTrigger>().Field("presetType", &HapticTrigger::presetType);
}

}  // namespace Core::ActionTriggers

#pragma once

#include "framework/triggers/BaseTrigger.h"
#include "framework/triggers/HapticManager.h"
#include "platform/core/Ref.h"
#include "platform/haptics/HapticPreset.h"

namespace Core::ActionTriggers {

// Plays `presetType` through HapticManager's throttle on each raise of its action. The manager
// is the one registered when the trigger starts (a warning when there is none; the trigger
// then plays nothing).
class HapticTrigger : public BaseTrigger {
 public:
  engine::HapticPreset presetType = engine::HapticPreset::None;

  void OnBeforeFirstFrame() override;
  static void Register(engine::ComponentRegistry& registry);

 protected:
  void Trigger() override;

 private:
  engine::Ref<Managers::HapticManager> _hapticManager;
};

}  // namespace Core::ActionTriggers

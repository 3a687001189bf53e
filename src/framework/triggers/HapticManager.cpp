/*
 * Plays haptic presets with a minimum break between them, and exposes the same call to listener
 * lists by preset number.
 */
#include "framework/triggers/HapticManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

void HapticManager::Haptic(engine::HapticPreset preset) {
  const double now = engine::Time::Clock();
  // With minBreak 0.5 and requests at 1.0, 1.3 and 1.6, the second is dropped and the third plays.
  // The time is stored only after playing, so dropped requests do not prolong the break.
  if (now - _lastHapticTime < minBreak) return;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  engine->haptics().Play(preset);
  _lastHapticTime = now;
}

void HapticManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<HapticManager>("HapticManager")
      .Field("minBreak", &HapticManager::minBreak)
      .Field("showHaptic", &HapticManager::showHaptic)
      // Listener lists pass ints: the preset's number (None -1, Selection 0 to SoftImpact 8).
      .Operation("Haptic", [](HapticManager& manager, int preset) {
        // The number is checked before the cast; None passes and so also starts a new break.
        if (preset < static_cast<int>(engine::HapticPreset::None) || preset >= static_cast<int>(engine::HapticPreset::Count)) {
          engine::Log::Error("HapticManager.Haptic: " + std::to_string(preset) +
                             " is not a haptic preset (None -1, Selection 0 to SoftImpact 8)");
          return;
        }
        manager.Haptic(static_cast<engine::HapticPreset>(preset));
      });
}

}  // namespace Managers

/*
 * Records and counts a playable preset before its pattern goes to the attached device, so the
 * history is the same whether the device is absent, fails or rumbles.
 */
#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/haptics/RumbleDevice.h"
#include "platform/haptics/RumblePattern.h"
#include "platform/log/Log.h"

namespace engine {

void Haptics::Play(HapticPreset preset) {
  if (preset == HapticPreset::None) return;
  if (!IsPlayablePreset(preset)) {
    Log::Error("Haptics: " + std::to_string(static_cast<int>(preset)) +
               " is not a haptic preset (None -1, Selection 0 to SoftImpact 8)");
    return;
  }
  recent_.Add([&](HapticRecord& record) { record = {preset, Time::Clock()}; });
  // The check above keeps this index in range: playable presets are 0 to 8 and the array has 9
  // entries.
  ++byPreset_[static_cast<std::size_t>(preset)];
  ++played_;
  if (device_) device_->Rumble(RumblePattern::Of(preset));
}

std::uint64_t Haptics::PlayedCount(HapticPreset preset) const {
  return IsPlayablePreset(preset) ? byPreset_[static_cast<std::size_t>(preset)] : 0;
}

}  // namespace engine

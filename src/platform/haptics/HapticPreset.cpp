/*
 * Maps presets to names and back through one table indexed by the enum's value. None is -1 and has
 * no slot there, so both directions answer it before they reach the table.
 */
#include "platform/haptics/HapticPreset.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, kHapticPresetCount> kNames = {
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
};
// Entries left out of the initializer are empty views, so raising Count without adding a name
// stops the build here.
static_assert(kNames.back() == "SoftImpact", "every preset has a name, in enum order");

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
  if (preset == HapticPreset::None) return "None";
  return IsPlayablePreset(preset) ? kNames[static_cast<std::size_t>(preset)] : "?";
}

std::optional<HapticPreset> HapticPresetNamed(std::string_view name) {
  if (name == "None") return HapticPreset::None;
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<HapticPreset>(i);
  return std::nullopt;
}

}  // namespace engine

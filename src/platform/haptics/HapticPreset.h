#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The haptics library's preset patterns, with the numbers authored scenes store. None plays
// nothing; Count is not a preset: it sizes per-preset tables.
enum class HapticPreset : int {
  None = -1,
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  Count = 9,
};

inline constexpr std::size_t kHapticPresetCount = static_cast<std::size_t>(HapticPreset::Count);

// A preset that plays something (Selection to SoftImpact).
constexpr bool IsPlayablePreset(HapticPreset preset) {
  return static_cast<int>(preset) >= 0 && static_cast<int>(preset) < static_cast<int>(HapticPreset::Count);
}

// "Selection", "LightImpact"...; "None" for None, "?" for a value that is not a preset.
std::string_view HapticPresetName(HapticPreset preset);
// The preset of that name (None included); nothing for an unknown name.
std::optional<HapticPreset> HapticPresetNamed(std::string_view name);

}  // namespace engine

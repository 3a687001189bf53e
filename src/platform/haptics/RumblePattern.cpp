#include "platform/haptics/RumblePattern.h"

#include <array>

namespace engine {

namespace {

// In HapticPreset order, Selection first.
constexpr std::array<RumblePattern, kHapticPresetCount> kPatterns = {{
    {0.00f, 0.35f, 20},   // Selection: a faint, high tick
    {0.30f, 0.70f, 120},  // Success: bright and medium long
    {0.55f, 0.55f, 180},  // Warning: even and longer
    {0.90f, 0.40f, 260},  // Failure: heavy and longest
    {0.15f, 0.45f, 35},   // LightImpact
    {0.40f, 0.60f, 50},   // MediumImpact
    {0.80f, 0.70f, 70},   // HeavyImpact
    {0.60f, 1.00f, 30},   // RigidImpact: hard and short
    {0.45f, 0.15f, 90},   // SoftImpact: low and rounded
}};

}  // namespace

RumblePattern RumblePattern::Of(HapticPreset preset) {
  return IsPlayablePreset(preset) ? kPatterns[static_cast<std::size_t>(preset)] : RumblePattern{};
}

}  // namespace engine

#pragma once

#include "platform/registry/Json.h"

namespace engine {
class Haptics;
class SoundPlayer;
}  // namespace engine

// The state file's account of the effects a run played:
//   "haptics": {"played": N, "byPreset": {"LightImpact": n, ...},
//               "recent": [{"preset": "LightImpact", "time": 5.2}, ...]}
//   "sounds":  {"requested": N, "heard": M, "muted": bool (the run's), "playerMuted": bool (the
//               game's sound switch), "masterVolume": v,
//               "byName": {"click": n, ...}, "recent": [{"name": "click", "time": 5.2, "volume": 1}, ...]}
// "recent" holds the last plays the libraries keep, oldest first; times are game seconds.
struct EffectsRecord {
  static engine::Json HapticsToJson(const engine::Haptics& haptics);
  static engine::Json SoundsToJson(const engine::SoundPlayer& sound);
};

#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/feedback/FeedbackStepKind.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class ParticleSystem;

// One authored step of a FeedbackPlayer. Which fields count depends on `step`:
//   PunchScale, PunchPosition  target, punch, duration, vibrato, elasticity
//   ColorFlash                 target, color, duration (the time back to the target's colour)
//   EmitParticles              particles (or the target's ParticleSystem), count
//   Haptic                     preset
//   Sound                      sound (a name in the sound bank), volume
//   Wait                       duration (seconds of game time before the next step)
// An unset target is the player's own object.
struct FeedbackStep {
  FeedbackStepKind step = FeedbackStepKind::Wait;
  Ref<GameObject> target;
  Vector3 punch{0.2f, 0.2f, 0.2f};
  float duration = 0.2f;
  int vibrato = 10;
  float elasticity = 1;
  Color color = Color::White();
  Ref<ParticleSystem> particles;
  int count = 10;
  HapticPreset preset = HapticPreset::None;
  std::string sound;
  float volume = 1;
};

}  // namespace engine

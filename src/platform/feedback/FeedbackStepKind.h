#pragma once

namespace engine {

// What one step of a feedback player does (FeedbackPlayer has the details).
enum class FeedbackStepKind {
  PunchScale,
  PunchPosition,
  ColorFlash,
  EmitParticles,
  Haptic,
  Sound,
  Wait,
};

}  // namespace engine

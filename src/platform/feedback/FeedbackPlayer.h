#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/feedback/FeedbackStep.h"
#include "platform/math/Color.h"
#include "platform/tween/TweenHandle.h"

namespace engine {

class ComponentRegistry;
class Routine;

// The feedback-effects library's player: a sequence of steps authored in a scene file, played
// on request (Play, from code, a trigger or a listener list). For example:
//
//   {"type": "FeedbackPlayer", "cooldown": 0.1, "steps": [
//     {"step": "PunchScale", "punch": [0.2, 0.2, 0], "duration": 0.25},
//     {"step": "Sound", "sound": "click"},
//     {"step": "Wait", "duration": 0.1},
//     {"step": "ColorFlash", "target": {"object": "label"}, "color": "#FFE066", "duration": 0.3}]}
//
// A play runs the steps in order; each step starts at once, and only a Wait holds the steps
// after it (on the scaled clock). Steps before the first Wait run inside the Play call. A
// step that cannot be carried out (no target, no particle system, an unknown sound) is
// skipped with a warning naming the player and the step, and the rest go on.
//
// Plays may overlap. A punch or flash that a newer play restarts on the same step first ends
// the running one (a punch at its rest, a flash back at the colour it started from), so
// repeated plays never leave an object scaled, moved or tinted.
//
// A play that comes within `cooldown` seconds of game time of the last one that played is
// dropped (counted in Dropped()), so a burst of triggers (a shower of coins) plays it once.
// A player that is not active and enabled does not play.
class FeedbackPlayer : public Component {
 public:
  std::vector<FeedbackStep> steps;
  float cooldown = 0;

  void Play();
  // Ends the running waits (no further steps of the plays under way start).
  void Stop();

  std::uint64_t Plays() const { return plays_; }
  std::uint64_t Dropped() const { return dropped_; }

  void OnDestroy() override;

  // The player, its step record and the step and haptic-preset enums.
  static void Register(ComponentRegistry& registry);

 private:
  // What a step left running: the tween of its last punch or flash, and for a flash the colour
  // to put back when a newer play cuts it short.
  struct StepState {
    TweenHandle tween;
    Color restore;
    bool flashing = false;
  };

  Routine RunSteps();
  void RunStep(std::size_t index);
  void Punch(std::size_t index, bool scale);
  void Flash(std::size_t index);
  void Emit(std::size_t index);
  GameObject* TargetOf(const FeedbackStep& step) const;
  void Skip(std::size_t index, const std::string& why) const;
  StepState& StateOf(std::size_t index);

  std::vector<StepState> states_;  // parallel to steps
  double lastPlay_ = -std::numeric_limits<double>::infinity();
  std::uint64_t plays_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace engine

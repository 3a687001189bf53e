#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Makes its object's local scale pulse when the money (isMoney) or the ball count changes.
// Pulses neither queue nor restart: a change during a pulse is dropped.
class TransformPuncher : public engine::Component {
 public:
  // The hub's MoneyChanged, when isMoney is set; the amount is not used.
  void TryPunch(float money);
  // The hub's OnBallDropped and OnBallRegained, when isMoney is not set; the count is not used.
  void TryPunch(int ball);

  bool IsPunching() const { return isPunching; }

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Punch();

  bool isMoney = false;     // set in the editor: money changes, or else ball-count changes
  bool isPunching = false;  // a pulse runs
};

#pragma once

#include "platform/core/Component.h"

namespace engine {

class TouchInput;

// Switches the finger notifications on. The engine's touch input (Engine::touch()) raises
// finger-down, finger-up and finger-tap only while at least one TouchController is enabled on
// an active object; without one the finger list still follows the fingers, but nobody is told.
// That lets a scene with no touch gameplay (a loading screen) ignore taps without every
// listener checking, and lets a pause menu silence the board by disabling its controller.
//
// The controller signs in with the engine that is current when it is enabled and signs out of
// that same engine when it is disabled or destroyed.
class TouchController final : public Component {
 public:
  TouchController() = default;

  void OnEnable() override;
  void OnDisable() override;

 private:
  TouchInput* signedInWith_ = nullptr;
};

}  // namespace engine

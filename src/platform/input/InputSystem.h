#pragma once

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/ButtonPresser.h"

namespace engine {

class Scene;

// Everything the player feeds the game: fingers, keys and the mouse pointer. The engine owns
// one and runs its Update as the input phase of each frame (phase 3 in Engine.h); whoever
// feeds events (the window layer, tests, the autoplay) reaches the parts through the engine.
// It also owns the button presser, which turns this phase's fingers into UI button clicks.
class InputSystem {
 public:
  TouchInput& touch() { return touch_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  const ButtonPresser& buttons() const { return buttons_; }

 private:
  friend class Engine;

  // Keys and pointer first, so the finger handlers that follow see this frame's modifiers;
  // buttons last, after the finger notifications of the same fingers.
  void Update(Scene& scene, float unscaledDelta) {
    keyboard_.Update();
    mouse_.Update();
    touch_.Update(scene, unscaledDelta);
    buttons_.Update(scene, touch_);
  }

  TouchInput touch_;
  Keyboard keyboard_;
  Mouse mouse_;
  ButtonPresser buttons_;
};

}  // namespace engine

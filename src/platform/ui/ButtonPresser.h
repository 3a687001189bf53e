#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/Finger.h"

namespace engine {

class Button;
class Scene;
class TouchInput;

// Presses UI buttons with fingers. The input system owns one and runs it in every input phase
// right after the touch update, whether or not a TouchController is enabled: the controllers
// switch the finger notifications (the board's taps) on and off, but the interface answers
// fingers on every screen.
//
// A finger that goes down on a button (the topmost button under it, UiRaycaster::ButtonAt)
// holds it: the button reads as pressed while any finger holds it. When the finger comes off
// over the same button and the button can still be clicked, the button is clicked once; coming
// off anywhere else only lets go. A held button is kept by Ref, so one destroyed mid-press is
// simply forgotten. Fingers that go down off the interface cost no raycast at all.
class ButtonPresser {
 public:
  ButtonPresser();
  ButtonPresser(const ButtonPresser&) = delete;
  ButtonPresser& operator=(const ButtonPresser&) = delete;

  // Takes in this input phase's presses, then its releases (a finger pressed and released
  // within one phase is a whole press).
  void Update(Scene& scene, const TouchInput& touch);
  // Fingers holding a button now (a destroyed button's holder counts until it lets go).
  std::size_t HoldCount() const { return holds_.size(); }
  // The finger whose release is clicking a button, while that button's click list runs (so a
  // handler can tell where the player let go when several fingers come off in one frame);
  // nullptr at any other time, also during a click made in code.
  const Finger* ClickingFinger() const { return clicking_; }

 private:
  struct Hold {
    FingerSource source;
    std::int64_t sourceId;
    Ref<Button> button;
  };

  void Press(Scene& scene, const Finger& finger);
  void Release(Scene& scene, const Finger& finger);
  bool IsHeld(const Button& button) const;

  std::vector<Hold> holds_;  // in the order the fingers went down
  const Finger* clicking_ = nullptr;  // into the touch input's released fingers, during a click
};

}  // namespace engine

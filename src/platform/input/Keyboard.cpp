/*
 * Gathers key changes in the fed sets and publishes them once per input phase, so the game reads
 * one steady state all frame. Presses and releases are kept apart from the held state, which lets
 * both edges of a quick tap survive.
 */
#include "platform/input/Keyboard.h"

#include <string>

#include "platform/log/Log.h"

namespace engine {

Modifiers Keyboard::HeldModifiers() const {
  Modifiers held = Modifiers::None;
  if (ShiftDown()) held = held | Modifiers::Shift;
  if (CtrlDown()) held = held | Modifiers::Ctrl;
  if (AltDown()) held = held | Modifiers::Alt;
  return held;
}

void Keyboard::SetKey(Key key, bool down) {
  if (!Valid(key)) {
    Log::Error("Keyboard::SetKey: " + std::to_string(static_cast<int>(key)) +
               " is not a key (keys are 0 to " + std::to_string(kKeyCount - 1) +
               "); the change was ignored");
    return;
  }
  const std::size_t bit = Bit(key);
  if (fedDown_[bit] == down) return;  // a repeat of the state already fed
  fedDown_[bit] = down;
  (down ? fedPressed_ : fedReleased_).set(bit);
}

void Keyboard::ReleaseAll() {
  // The releases are taken from the held keys, so this has to come before the reset.
  fedReleased_ |= fedDown_;
  fedDown_.reset();
}

void Keyboard::Update() {
  down_ = fedDown_;
  pressed_ = fedPressed_;
  released_ = fedReleased_;
  // Edges last one frame; fedDown_ stays, since a key still held is not fed again.
  fedPressed_.reset();
  fedReleased_.reset();
}

}  // namespace engine

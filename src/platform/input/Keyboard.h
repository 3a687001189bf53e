#pragma once

#include <bitset>

#include "platform/input/Key.h"

namespace engine {

// Which keys are held, and which went down or up this frame. The engine owns one
// (Engine::keyboard()) and takes the fed key changes in at the input phase, before the finger
// notifications, so a tap handler reads the modifiers held with it.
//
// Key changes fed between frames (SetKey, by the window layer or a test) take effect at the
// next input phase. A key pressed and released before one frame reads as pressed and released
// this frame, and not down: a quick key tap is never lost.
class Keyboard {
 public:
  bool IsDown(Key key) const { return Valid(key) && down_[Bit(key)]; }
  bool WasPressedThisFrame(Key key) const { return Valid(key) && pressed_[Bit(key)]; }
  bool WasReleasedThisFrame(Key key) const { return Valid(key) && released_[Bit(key)]; }

  bool ShiftDown() const { return IsDown(Key::LeftShift) || IsDown(Key::RightShift); }
  bool CtrlDown() const { return IsDown(Key::LeftCtrl) || IsDown(Key::RightCtrl); }
  bool AltDown() const { return IsDown(Key::LeftAlt) || IsDown(Key::RightAlt); }
  // The modifiers held now (either side counts).
  Modifiers HeldModifiers() const;
  // `key` went down this frame while exactly `modifiers` were held: Ctrl+D is not Ctrl+Shift+D.
  bool ChordPressed(Modifiers modifiers, Key key) const {
    return WasPressedThisFrame(key) && HeldModifiers() == modifiers;
  }

  // Feeds a key change. A value that is not a key is refused with an error naming it.
  void SetKey(Key key, bool down);
  // Feeds a release of every key held (the window lost focus and will not report them).
  void ReleaseAll();

 private:
  friend class InputSystem;
  using Bits = std::bitset<kKeyCount>;

  static bool Valid(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
  static std::size_t Bit(Key key) { return static_cast<std::size_t>(key); }
  // The input phase: the fed state becomes this frame's.
  void Update();

  Bits down_, pressed_, released_;           // this frame's, read by the game
  Bits fedDown_, fedPressed_, fedReleased_;  // as fed since the last input phase
};

}  // namespace engine

#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/math/Vector2.h"

namespace engine {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

// The mouse as a pointer: where it is, its buttons, and how far the wheel turned this frame,
// for desktop aids (the same mouse also plays a finger through TouchInput::SetMouse). The
// engine owns one (Engine::mouse()); fed changes take effect at the next input phase, with the
// same edge rules as the keyboard. Positions are screen pixels, origin bottom-left, y up.
class Mouse {
 public:
  Vector2 Position() const { return position_; }
  bool IsDown(MouseButton button) const { return Valid(button) && down_[Bit(button)]; }
  bool WasPressedThisFrame(MouseButton button) const {
    return Valid(button) && pressed_[Bit(button)];
  }
  bool WasReleasedThisFrame(MouseButton button) const {
    return Valid(button) && released_[Bit(button)];
  }
  // Wheel steps turned since the previous frame (positive away from the user).
  float WheelDelta() const { return wheel_; }

  // Feeding. A position or wheel amount that is not finite, or a value that is not a button,
  // is refused with an error naming it.
  void SetPosition(Vector2 screenPosition);
  void SetButton(MouseButton button, bool down);
  void AddWheel(float steps);

 private:
  friend class InputSystem;
  static constexpr std::size_t kButtonCount = static_cast<std::size_t>(MouseButton::Count);
  using Bits = std::bitset<kButtonCount>;

  static bool Valid(MouseButton button) { return static_cast<std::size_t>(button) < kButtonCount; }
  static std::size_t Bit(MouseButton button) { return static_cast<std::size_t>(button); }
  void Update();

  Vector2 position_, fedPosition_;
  Bits down_, pressed_, released_;
  Bits fedDown_, fedPressed_, fedReleased_;
  float wheel_ = 0, fedWheel_ = 0;
};

}  // namespace engine

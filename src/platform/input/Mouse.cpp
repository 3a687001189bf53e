/*
 * Holds the pointer's fed state apart from the state the game reads, and copies one to the other
 * at each input phase. Position and held buttons carry over from frame to frame, while button
 * edges and wheel steps start again from nothing.
 */
#include "platform/input/Mouse.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

void Mouse::SetPosition(Vector2 screenPosition) {
  if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y)) {
    Log::Error("Mouse::SetPosition: (" + std::to_string(screenPosition.x) + ", " +
               std::to_string(screenPosition.y) + ") is not a finite point; the position was kept");
    return;
  }
  fedPosition_ = screenPosition;
}

void Mouse::SetButton(MouseButton button, bool down) {
  if (!Valid(button)) {
    Log::Error("Mouse::SetButton: " + std::to_string(static_cast<int>(button)) +
               " is not a mouse button; the change was ignored");
    return;
  }
  const std::size_t bit = Bit(button);
  // A repeated state makes no new edge, so a held button reads as pressed for one frame only.
  if (fedDown_[bit] == down) return;
  fedDown_[bit] = down;
  (down ? fedPressed_ : fedReleased_).set(bit);
}

void Mouse::AddWheel(float steps) {
  if (!std::isfinite(steps)) {
    Log::Error("Mouse::AddWheel: " + std::to_string(steps) +
               " is not a finite amount; it was ignored");
    return;
  }
  // Steps add up until the next phase: 1, 1 and -1 fed in one frame read as 1.
  fedWheel_ += steps;
}

void Mouse::Update() {
  position_ = fedPosition_;
  down_ = fedDown_;
  pressed_ = fedPressed_;
  released_ = fedReleased_;
  wheel_ = fedWheel_;
  fedPressed_.reset();
  fedReleased_.reset();
  fedWheel_ = 0;
}

}  // namespace engine

#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"

namespace engine {

// Where a finger comes from. Each source numbers its fingers on its own, so an injected finger
// 0 and a touch-screen finger 0 are two fingers.
enum class FingerSource : std::uint8_t {
  Injected,  // PressFinger / MoveFinger / ReleaseFinger (tests, the headless autoplay)
  Tap,       // the Tap helper
  Mouse,     // the mouse, as one finger while its button is held
  Touch,     // touch-screen events from the window layer
};

// One finger on the screen, as the touch input system keeps it (see TouchInput). Positions
// are screen pixels, origin bottom-left, y up. The system owns the fingers; notifications hand
// out a read-only view that is valid for the duration of the call.
struct Finger {
  // The finger's number on the screen: the lowest number no other finger had when it went
  // down, so a lone finger is 0 and a second one held beside it is 1.
  int index = 0;
  FingerSource source = FingerSource::Injected;
  std::int64_t sourceId = 0;  // the id its source gave it

  Vector2 screenPosition;       // now
  Vector2 startScreenPosition;  // where it went down
  // At the previous frame's input phase; where it went down, on its first frame.
  Vector2 lastScreenPosition;
  // The farthest it has been from its start position, in pixels; a tap needs this small.
  float maxDistanceFromStart = 0;
  // Real (unscaled) seconds since it went down, counted in whole frames: 0 on its first frame.
  float age = 0;

  bool isDown = false;
  // Set on release when the finger was down briefly and stayed put (see TouchInput).
  bool tapped = false;
  // Whether it went down on the interface (a raycast-target UI graphic). Taken once, where the
  // finger went down, so a finger that began on a button stays the button's for its whole life.
  bool isOverGui = false;

  Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace engine

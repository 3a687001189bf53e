#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"
#include "platform/registry/Json.h"

// One line of a script (Script): when, on the game clock counted from the main scene's load,
// and what. Which fields count depends on the kind:
//   Tap                     point (screen pixels, origin bottom-left)
//   FingerDown              finger, point
//   FingerUp                finger
//   KeyDown, KeyUp          key
//   Call                    object (a name), component (a registered type), operation, argument
//                           (null when the operation takes none)
struct ScriptEntry {
  enum class Kind { Tap, FingerDown, FingerUp, KeyDown, KeyUp, Call };

  std::size_t line = 0;  // 1-based line in the file
  double time = 0;
  Kind kind = Kind::Tap;
  engine::Vector2 point;
  std::int64_t finger = 0;
  engine::Key key = engine::Key::Space;
  std::string object;
  std::string component;
  std::string operation;
  engine::Json argument;
};

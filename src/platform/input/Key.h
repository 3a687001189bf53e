#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The keys the game and its desktop aids read. The window layer maps the platform's key codes
// onto these; anything it has no entry for is not fed. Count is not a key: it sizes tables.
// clang-format off
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Left, Right, Up, Down,
  Space, Enter, Escape, Tab, Backspace, Delete,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Modifier sets for key chords, either side of the keyboard counting alike.
enum class Modifiers : std::uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return static_cast<Modifiers>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// The key's name as a person reads it ("A", "7", "Left", "LeftShift", "F5"); "?" for a value
// that is not a key.
std::string_view KeyName(Key key);

}  // namespace engine

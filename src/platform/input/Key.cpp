/*
 * Turns a key into its readable name by using the enum value as a table index, so the table has to
 * follow the enum's order.
 */
#include "platform/input/Key.h"

#include <array>

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(kNames.back() == "F12", "every key has a name, in enum order");

}  // namespace

std::string_view KeyName(Key key) {
  // Count and larger values fall past the table and give "?". Digit7 is 26 letters + 7 = 33, the
  // slot holding "7".
  const auto at = static_cast<std::size_t>(key);
  return at < kKeyCount ? kNames[at] : "?";
}

}  // namespace engine

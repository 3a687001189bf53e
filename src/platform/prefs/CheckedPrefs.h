#pragma once

#include <string_view>

namespace engine {

// Reads of stored values that the game relies on being sound: a value outside what the caller
// can use is replaced by the nearest sound one, with a warning (once per key and value) that
// names the key, the value found and the value used. A missing key gives the default silently;
// a key holding a value of another type gives the default too, with a warning naming that value.
// A file edited by hand, an older build or a fault elsewhere can leave any value behind.
class CheckedPrefs {
 public:
  CheckedPrefs() = delete;

  // An int in min..max. A stored int that does not fit an int, or lies outside the range, is
  // brought to the nearest end of the range.
  static int IntInRange(std::string_view key, int def, int min, int max);
  // A finite float, of either sign: NaN or infinity gives `def`.
  static float Finite(std::string_view key, float def);
  // A finite amount, at least 0: NaN or infinity gives `def`, a negative amount 0.
  static float FiniteAmount(std::string_view key, float def);
};

}  // namespace engine

#include "platform/prefs/CheckedPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "platform/prefs/Prefs.h"

namespace engine {

namespace {

template <typename T>
std::string Text(T value) {
  std::ostringstream text;
  text.precision(std::numeric_limits<float>::max_digits10);
  text << value;
  return text.str();
}

void Report(std::string_view key, const std::string& found, const std::string& wrong, const std::string& used) {
  Prefs::WarnOnce("Stored value \"" + std::string(key) + "\" is " + found + ", " + wrong + "; using " + used);
}

}  // namespace

int CheckedPrefs::IntInRange(std::string_view key, int def, int min, int max) {
  const std::optional<std::int64_t> stored = Prefs::GetWideInt(key);
  if (!stored) return def;
  const std::int64_t value = *stored;
  if (value >= min && value <= max) return static_cast<int>(value);
  const int used = value < min ? min : max;
  const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
  const std::string wrong = !fits ? "which does not fit an int"
                            : value < min ? "below " + Text(min)
                                          : "above " + Text(max);
  Report(key, Text(value), wrong, Text(used));
  return used;
}

float CheckedPrefs::Finite(std::string_view key, float def) {
  const float value = Prefs::GetFloat(key, def);
  if (std::isfinite(value)) return value;
  // No play earns an infinite amount: it comes from a damaged or edited file, and keeping it
  // would make every upgrade free.
  Report(key, Text(value), std::isnan(value) ? "not a number" : "not finite", Text(def));
  return def;
}

float CheckedPrefs::FiniteAmount(std::string_view key, float def) {
  const float value = Finite(key, def);
  if (value >= 0) return value;
  Report(key, Text(value), "below 0", Text(0.f));
  return 0.f;
}

}  // namespace engine

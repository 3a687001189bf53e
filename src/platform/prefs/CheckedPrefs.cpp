#include "platform/prefs/CheckedPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "platform/prefs/PreferenceStore.h"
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

// No float the store takes is NaN, so a float read with this default tells a float from none.
constexpr float kNoFloat = std::numeric_limits<float>::quiet_NaN();
constexpr std::size_t kShownTextBytes = 40;

// The start of a stored text, in printable ASCII: the text can be anything, of any length.
std::string ShownText(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, kShownTextBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\' ? '?' : c;
  }
  return "\"" + shown + (text.size() > kShownTextBytes ? "\"..." : "\"");
}

// What a key holds that is not of the type asked for (an older build or a hand edit wrote it):
// reading it as the default is right, but the progress it may hold is named, not passed over.
void ReportOtherType(std::string_view key, const char* wanted, const std::string& used) {
  std::string found;
  if (const std::optional<std::int64_t> number = Prefs::GetWideInt(key))
    found = "the int " + Text(*number);
  else if (const float real = Prefs::GetFloat(key, kNoFloat); !std::isnan(real))
    found = "the float " + Text(real);
  else
    found = "the string " + ShownText(Prefs::Current().GetStringStart(key, kShownTextBytes + 1).value_or(""));
  Report(key, found, std::string("not ") + wanted, used);
}

}  // namespace

int CheckedPrefs::IntInRange(std::string_view key, int def, int min, int max) {
  const std::optional<std::int64_t> stored = Prefs::GetWideInt(key);
  if (!stored) {
    if (Prefs::HasKey(key)) ReportOtherType(key, "an int", Text(def));
    return def;
  }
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
  const float value = Prefs::GetFloat(key, kNoFloat);
  if (std::isfinite(value)) return value;
  if (std::isnan(value)) {
    if (Prefs::HasKey(key)) ReportOtherType(key, "a float", Text(def));
    return def;
  }
  // No play earns an infinite amount: it comes from a damaged or edited file, and keeping it
  // would make every upgrade free.
  Report(key, Text(value), "not finite", Text(def));
  return def;
}

float CheckedPrefs::FiniteAmount(std::string_view key, float def) {
  const float value = Finite(key, def);
  if (value >= 0) return value;
  Report(key, Text(value), "below 0", Text(0.f));
  return 0.f;
}

}  // namespace engine

#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/log/Log.h"

namespace engine {

namespace {

constexpr double kWholeFrom = 4503599627370496.0;          // 2^52
constexpr double kWholeNumberLimit = 9223372036854775808.0;  // 2^63

struct Parsed {
  char kind = 'G';
  int precision = -1;
  bool ok = true;
};

Parsed ParseFormat(std::string_view format) {
  Parsed parsed;
  if (format.empty()) return parsed;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (letter != 'F' && letter != 'N' && letter != 'D' && letter != 'G') return {'G', -1, false};
  parsed.kind = letter;
  if (format.size() > 1) {
    int precision = 0;
    auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    if (ec != std::errc() || ptr != format.data() + format.size() || precision < 0 || precision > 15)
      return {'G', -1, false};
    parsed.precision = precision;
  }
  return parsed;
}

std::string WithSeparator(std::string text) {
  if (NumberFormat::DecimalSeparator() != '.')
    std::replace(text.begin(), text.end(), '.', NumberFormat::DecimalSeparator());
  return text;
}

}  // namespace

void NumberFormat::SetDecimalSeparator(char separator) {
  if (separator == '\0' || (separator >= '0' && separator <= '9') || separator == '-') {
    Log::Error(std::string("A decimal separator cannot be '") + separator + "'");
    return;
  }
  decimalSeparator_ = separator;
}

std::string NumberFormat::Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  decimals = std::clamp(decimals, 0, 15);
  // Round half away from zero on the decimal digits, as money displays expect (2.745 -> 2.75
  // even though the double nearest 2.745 lies a little below it): nudge by a few ulps first.
  // From 2^52 on every double is a whole number: there is nothing to round, and scaling could
  // overflow to infinity.
  double rounded = value;
  if (std::fabs(value) < kWholeFrom) {
    const double scale = std::pow(10.0, decimals);
    const double nudged = value + std::copysign(std::fabs(value) * 4e-16, value);
    rounded = std::round(nudged * scale) / scale;
  }
  if (rounded == 0) rounded = 0.0;  // no negative zero
  // Sized to the text: the largest double has 309 digits before the point.
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, rounded)), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, rounded);
  return WithSeparator(std::move(text));
}

std::string NumberFormat::Format(double value, std::string_view format) {
  const Parsed parsed = ParseFormat(format);
  if (!parsed.ok) Log::Error("Unknown number format '" + std::string(format) + "'");
  switch (parsed.kind) {
    case 'F':
    case 'N':
      return Fixed(value, parsed.precision < 0 ? 2 : parsed.precision);
    case 'D': {
      // Past the range of a 64-bit whole number (or not a number) the fixed form writes the same
      // digits; the conversion would give a wrong, even negative, number.
      if (!(std::fabs(value) < kWholeNumberLimit)) return Fixed(value, 0);
      const long long whole = std::llround(value);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%0*lld", std::max(parsed.precision, 1), whole);
      return buffer;
    }
    default: {
      char buffer[64];
      const float f = static_cast<float>(value);
      auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
      return WithSeparator(std::string(buffer, ec == std::errc() ? ptr : buffer));
    }
  }
}

}  // namespace engine

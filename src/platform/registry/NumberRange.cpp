/*
 * Walks a JSON value recursively and reports the first number outside an inclusive range, at that
 * number's own pointer.
 */
#include "platform/registry/NumberRange.h"

#include <cmath>
#include <sstream>

#include "platform/registry/DecodeContext.h"

namespace engine {

// The size test also keeps the cast to long long in range: 1e12 fails it and prints as 1e+12.
std::string NumberRange::Format(double value) {
  // Whole numbers as they are written (-2147483648), others short (0.25, 1e+30).
  if (std::floor(value) == value && std::fabs(value) < 1e12) return std::to_string(static_cast<long long>(value));
  std::ostringstream text;
  text.precision(9);
  text << value;
  return text.str();
}

// Strings, booleans and null match no branch and pass unchecked.
void NumberRange::Check(const Json& value, DecodeContext& context) const {
  if (value.is_number()) {
    const double number = value.get<double>();
    if (!Contains(number))
      context.Fail("expected a number from " + Format(min_) + " to " + Format(max_) + ", got " + Format(number));
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto at = context.At(i);
      Check(value[i], context);
    }
  } else if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      auto at = context.At(key);
      Check(member, context);
    }
  }
}

}  // namespace engine

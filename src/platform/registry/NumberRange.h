#pragma once

#include <string>

#include "platform/registry/Json.h"

namespace engine {

class DecodeContext;

// The numbers a field accepts from a file: from `min` to `max`, both included. Registrations
// declare it next to the field (`.Field("radius", &Ball::radius).Range(0.01, 10)`) with what
// the code that uses the value can run: a physics step, an allocation, a loop count. Every
// number inside the field's value is checked (the two of a vector, each of a list, the members
// of a nested record), before anything is built.
class NumberRange {
 public:
  NumberRange(double min, double max) : min_(min), max_(max) {}

  double Min() const { return min_; }
  double Max() const { return max_; }
  bool Contains(double value) const { return value >= min_ && value <= max_; }

  // Fails through the context, at the pointer of the first number outside the range.
  void Check(const Json& value, DecodeContext& context) const;

  // A number as messages show it: "100", "-2147483648", "0.25", "1e+30".
  static std::string Format(double value);

 private:
  double min_;
  double max_;
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

// Number-to-text formats in the device's number format: the decimal separator is a setting
// ("." by default; "," where the device's locale writes 2,50; DeviceLocale sets it from the
// environment when the game starts) and digits are never grouped.
// Supported format strings (case-insensitive letter, optional precision 0 to 15):
//   "F"/"Fn"  fixed point with n decimals (default 2), rounding half away from zero: 2.745 -> "2.75"
//   "N"/"Nn"  the same as "Fn" (no grouping)
//   "D"/"Dn"  a whole number, at least n digits, zero-padded
//   "G"       the shortest text that reads back as the same float
// An unknown format is an error logged once per call, and "G" is used.
class NumberFormat {
 public:
  static std::string Format(double value, std::string_view format);
  static std::string Fixed(double value, int decimals);

  static char DecimalSeparator() { return decimalSeparator_; }
  static void SetDecimalSeparator(char separator);

 private:
  static inline char decimalSeparator_ = '.';
};

}  // namespace engine

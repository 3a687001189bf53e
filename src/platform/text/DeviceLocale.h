#pragma once

#include <optional>
#include <string>

namespace engine {

// The device's number format, as the environment names its locale. It is read without touching
// the process's own locale: a global setlocale would change how the C library reads and writes
// numbers everywhere (scene files, the state file, the store), where "." must stay.
//
//   LC_ALL=de_DE.UTF-8   -> ','   (the first set, non-empty one of LC_ALL, LC_NUMERIC, LANG)
//   LANG=en_GB.UTF-8     -> '.'
//   nothing set, C, POSIX -> '.'
class DeviceLocale {
 public:
  // The environment variables the locale is taken from; unset ones are nullopt.
  struct Environment {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcNumeric;
    std::optional<std::string> lang;

    static Environment FromProcess();
  };

  // The locale that governs numbers, in the order POSIX gives: LC_ALL, then LC_NUMERIC, then
  // LANG; "C" when none is set to something.
  static std::string NumericLocaleName(const Environment& environment);
  // The decimal separator of a locale: from the system's locale data where that locale is
  // installed, otherwise from its language and territory ("fr_FR" -> ',', "de_CH" -> '.');
  // '.' for C, POSIX and languages not known to write a decimal comma.
  static char DecimalSeparatorOf(const std::string& localeName);
  // Sets NumberFormat's separator from this process's environment; done once, at start.
  static void ApplyToNumberFormat();
};

}  // namespace engine

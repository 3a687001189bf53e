/*
 * Turns the process environment into one decimal separator character and hands it to NumberFormat.
 * The variables are copied into an Environment, the first non-empty one gives a locale name, and
 * that name is looked up first in the installed locale data, then in the built-in tables. Nothing
 * is kept here between calls, so a later change of the environment counts only after
 * ApplyToNumberFormat runs again.
 */
#include "platform/text/DeviceLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

std::optional<std::string> Variable(const char* name) {
  // The value is copied because getenv's buffer may change with the environment.
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Languages (ISO 639-1) whose usual number format writes a decimal comma, for machines that
// do not have the locale's data installed.
constexpr std::array<std::string_view, 47> kCommaLanguages = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};
// Territories where such a language writes a decimal point.
constexpr std::array<std::string_view, 4> kPointTerritories = {"de_CH", "de_LI", "es_MX", "es_US"};

// "de_DE.UTF-8@euro" -> "de_DE": the language and territory, without codeset and modifier.
std::string LanguageAndTerritory(const std::string& localeName) {
  return localeName.substr(0, localeName.find_first_of(".@"));
}

bool IsUsableSeparator(const char* text) {
  // A separator of several bytes, as some UTF-8 locales have, fails the length test, since the
  // result is a single char. A minus would read as a sign.
  return text != nullptr && std::strlen(text) == 1 && std::ispunct(static_cast<unsigned char>(text[0])) &&
         text[0] != '-';
}

// The separator from the installed locale data, asked through a locale object of its own.
std::optional<char> FromLocaleData(const std::string& localeName) {
  // Returns a null locale when the name is not installed, which sends the caller to the tables.
  locale_t numeric = ::newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return std::nullopt;
  const char* radix = ::nl_langinfo_l(RADIXCHAR, numeric);
  // The character is copied out before freelocale, as radix points into the locale's data.
  const std::optional<char> separator = IsUsableSeparator(radix) ? std::optional<char>(radix[0]) : std::nullopt;
  ::freelocale(numeric);
  return separator;
}

char FromLanguage(const std::string& localeName) {
  const std::string place = LanguageAndTerritory(localeName);
  std::string language = place.substr(0, place.find('_'));
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Must come before the language test: "de_CH" gives "de", which is in the comma list.
  if (std::find(kPointTerritories.begin(), kPointTerritories.end(), place) != kPointTerritories.end()) return '.';
  return std::find(kCommaLanguages.begin(), kCommaLanguages.end(), language) != kCommaLanguages.end() ? ',' : '.';
}

}  // namespace

DeviceLocale::Environment DeviceLocale::Environment::FromProcess() {
  return {Variable("LC_ALL"), Variable("LC_NUMERIC"), Variable("LANG")};
}

std::string DeviceLocale::NumericLocaleName(const Environment& environment) {
  for (const std::optional<std::string>* value : {&environment.lcAll, &environment.lcNumeric, &environment.lang})
    if (*value && !(*value)->empty()) return **value;
  return "C";
}

char DeviceLocale::DecimalSeparatorOf(const std::string& localeName) {
  const std::string place = LanguageAndTerritory(localeName);
  // "C.UTF-8" is cut to "C" and ends here, without a lookup.
  if (place.empty() || place == "C" || place == "POSIX") return '.';
  // Takes the full name, because the codeset is part of what names an installed locale.
  if (const std::optional<char> installed = FromLocaleData(localeName)) return *installed;
  return FromLanguage(localeName);
}

void DeviceLocale::ApplyToNumberFormat() {
  NumberFormat::SetDecimalSeparator(DecimalSeparatorOf(NumericLocaleName(Environment::FromProcess())));
}

}  // namespace engine

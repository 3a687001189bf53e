/*
 * Checks how the language environment decides the decimal separator of the game's number texts.
 * The first two tests take the steps apart: picking a locale name from three settings, then
 * mapping a name to a separator. The last one runs both through the real environment into
 * NumberFormat, whose separator is static and so has to be put back by the test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/DeviceLocale.h"
#include "platform/text/NumberFormat.h"
#include "platform/window/ScopedEnvironment.h"

using engine::DeviceLocale;
using engine::NumberFormat;

namespace {

TEST(DeviceLocale, TheLocaleForNumbersIsTheFirstSetOfLcAllLcNumericAndLang) {
  struct Case {
    DeviceLocale::Environment environment;
    std::string name;
  };
  const Case cases[] = {
      {{"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"}, "de_DE.UTF-8"},
      {{std::nullopt, "fr_FR.UTF-8", "en_US.UTF-8"}, "fr_FR.UTF-8"},
      {{"", "", "pt_BR.UTF-8"}, "pt_BR.UTF-8"},  // empty counts as unset
      {{std::nullopt, std::nullopt, std::nullopt}, "C"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLocale::NumericLocaleName(c.environment), c.name);
}

// The region counts as well as the language: de_DE gives a comma, de_CH a point. Case, encoding
// and modifier make no difference, and a name for no real locale, such as xx_YY, falls back to a
// point.
TEST(DeviceLocale, EachLocaleWritesItsOwnDecimalSeparator) {
  struct Case {
    const char* locale;
    char separator;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", ','}, {"fr_FR.UTF-8@euro", ','}, {"pt_BR", ','},  {"ru_RU.UTF-8", ','},
      {"nl_NL.UTF-8", ','}, {"DE_de.UTF-8", ','},      {"de_CH.UTF-8", '.'}, {"en_US.UTF-8", '.'},
      {"en_GB", '.'},       {"ja_JP.UTF-8", '.'},      {"C", '.'},       {"C.UTF-8", '.'},
      {"POSIX", '.'},       {"", '.'},                 {"xx_YY", '.'},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLocale::DecimalSeparatorOf(c.locale), c.separator) << c.locale;
}

// The separator is set for the game's number texts alone: the C library goes on reading and
// writing numbers with a point, as files need.
TEST(DeviceLocale, TheEnvironmentSetsTheGamesSeparatorAndLeavesTheProcessLocaleAlone) {
  window_testing::ScopedEnvironment env;
  // LC_ALL outranks the other two, so a value inherited from the machine would hide the de_DE set
  // next.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_NUMERIC", "de_DE.UTF-8");
  env.Set("LANG", "en_US.UTF-8");
  DeviceLocale::ApplyToNumberFormat();
  const std::string shown = NumberFormat::Format(2.5, "F2");
  char written[32];
  std::snprintf(written, sizeof written, "%.2f", 2.5);
  const double read = std::strtod("2.5", nullptr);
  // Formatting after this line would give 2.50, so the text is taken above and compared below.
  NumberFormat::SetDecimalSeparator('.');
  EXPECT_EQ(shown, "2,50");
  EXPECT_STREQ(written, "2.50");
  EXPECT_EQ(read, 2.5);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

  env.Set("LC_ALL", "C");  // LC_ALL wins over LC_NUMERIC
  DeviceLocale::ApplyToNumberFormat();
  EXPECT_EQ(NumberFormat::DecimalSeparator(), '.');
}

}  // namespace

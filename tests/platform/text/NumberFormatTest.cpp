/*
 * Checks the number texts NumberFormat writes from a value and a short format: a letter, then an
 * optional digit count. The decimal separator is static state shared by all calls, so a test that
 * changes it must leave a point behind for the ones after it. Unknown formats and separators are
 * expected to be logged, not to stop the program.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/text/NumberFormat.h"
#include "support/LogCapture.h"

using engine::NumberFormat;

namespace {

// Puts the point back when the test's scope ends, however it ends; the last row of the table below
// would otherwise leave a comma for later tests.
struct SeparatorGuard {
  ~SeparatorGuard() { NumberFormat::SetDecimalSeparator('.'); }
};

TEST(NumberFormat, FormatsAsATable) {
  SeparatorGuard guard;
  struct Case {
    double value;
    const char* format;
    char separator;
    const char* expected;
  };
  // The count means decimals for F and N, with two when F has none, but minimum digits for D: 7
  // with D3 is 007.
  const Case cases[] = {
      {2.5, "F2", '.', "2.50"},
      {2.75f, "F2", '.', "2.75"},
      {2.745, "F2", '.', "2.75"},      // half away from zero on the written digits
      {-2.745, "F2", '.', "-2.75"},
      {1234567.891, "F2", '.', "1234567.89"},  // no grouping
      {2.5, "F2", ',', "2,50"},
      {5, "F0", '.', "5"},
      {0.5, "F0", '.', "1"},
      {-0.001, "F2", '.', "0.00"},     // no negative zero
      {3.14159, "F", '.', "3.14"},
      {3.14159, "N3", ',', "3,142"},
      {7, "D3", '.', "007"},
      {2.5f, "G", ',', "2,5"},
  };
  for (const Case& c : cases) {
    NumberFormat::SetDecimalSeparator(c.separator);
    EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected) << c.value << " " << c.format;
  }
}

// Values past what a 64-bit whole number or the fixed-size text of ordinary amounts holds are
// written in full, never wrapped, cut short or turned into infinity by the rounding.
TEST(NumberFormat, HugeAndNonFiniteValuesAreWrittenInFull) {
  struct Case {
    double value;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {1e20, "D", "100000000000000000000"},
      {-1e20, "D", "-100000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "D", "NaN"},
      {-std::numeric_limits<double>::infinity(), "D3", "-Infinity"},
      {3.4028234663852886e38, "F1", "340282346638528859811704183484516925440.0"},  // the largest float
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected) << c.value << " " << c.format;

  // The largest double has 309 digits before the point; the point and two zeros add 3.
  const std::string largest = NumberFormat::Format(std::numeric_limits<double>::max(), "F2");
  EXPECT_EQ(largest.size(), 309u + 3u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
  EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
  EXPECT_EQ(NumberFormat::Format(-1e300, "F15").substr(0, 5), "-1000");
  EXPECT_EQ(NumberFormat::Format(-1e300, "F15").size(), 1u + 301u + 16u);
}

TEST(NumberFormat, UnknownFormatsAndSeparatorsAreNamed) {
  testing_support::LogCapture log;
  EXPECT_EQ(NumberFormat::Format(1.5, "X2"), "1.5");
  // A digit would make the text ambiguous, so it is refused and the point in force stays.
  NumberFormat::SetDecimalSeparator('7');
  EXPECT_EQ(NumberFormat::DecimalSeparator(), '.');
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unknown number format 'X2'",
                                                    "A decimal separator cannot be '7'"}));
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/text/NumberFormat.h"
#include "support/LogCapture.h"

using engine::NumberFormat;

namespace {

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

TEST(NumberFormat, UnknownFormatsAndSeparatorsAreNamed) {
  testing_support::LogCapture log;
  EXPECT_EQ(NumberFormat::Format(1.5, "X2"), "1.5");
  NumberFormat::SetDecimalSeparator('7');
  EXPECT_EQ(NumberFormat::DecimalSeparator(), '.');
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unknown number format 'X2'",
                                                    "A decimal separator cannot be '7'"}));
}

}  // namespace

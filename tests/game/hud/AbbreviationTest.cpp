#include <gtest/gtest.h>

#include <string>

#include "game/hud/BallCountText.h"
#include "game/hud/NewMoneyText.h"
#include "platform/text/NumberFormat.h"

namespace {

TEST(BallCountAbbreviation, WholeNumberQuotientsWithTwoZeroDecimals) {
  struct Case {
    int count;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-7, "-7"},
      {-5000, "-5000"},  // negatives never pass a threshold
      {999, "999"},
      {1000, "1000"},  // not above 1000: plain digits
      {1001, "1.00K"},
      {1999, "1.00K"},  // truncated, not rounded
      {999999, "999.00K"},
      {1000000, "1000.00K"},
      {1000001, "1.00M"},
      {2500000, "2.00M"},
      {1000000000, "1000.00M"},
      {1000000001, "1.00B"},
      {2147483647, "2.00B"},
  };
  for (const Case& c : cases) EXPECT_EQ(BallCountText::ReturnWithAfterThousand(c.count), c.text) << c.count;
}

TEST(MoneyAbbreviation, FloatQuotientsWithOneDecimalAndWholeAmountsBelow) {
  struct Case {
    float money;
    const char* text;
  };
  const Case cases[] = {
      {0.f, "0"},
      {0.4f, "0"},
      {2.5f, "3"},  // halves away from zero
      {999.6f, "1000"},
      {1000.f, "1000"},
      {1000.4f, "1.0K"},
      {1260.f, "1.3K"},
      {1999.f, "2.0K"},  // rounded, not truncated
      {999999.f, "1000.0K"},
      {1000000.f, "1000.0K"},
      {2500000.f, "2.5M"},
      {1e9f, "1000.0M"},
      {3.2e9f, "3.2B"},
      {-250.f, "-250"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewMoneyText::ReturnWithAfterThousand(c.money), c.text) << c.money;
}

// The two counters' routines read the same number differently: the ball counter divides whole
// numbers and always shows .00, the money counter divides floats and rounds to one decimal.
TEST(Abbreviations, TheCountersDifferAboveAThousand) {
  struct Case {
    int n;
    const char* balls;
    const char* money;
  };
  const Case cases[] = {
      {1000, "1000", "1000"},
      {1001, "1.00K", "1.0K"},
      {1260, "1.00K", "1.3K"},
      {1999, "1.00K", "2.0K"},
      {2500000, "2.00M", "2.5M"},
      {1999999999, "1.00B", "2.0B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BallCountText::ReturnWithAfterThousand(c.n), c.balls) << c.n;
    EXPECT_EQ(NewMoneyText::ReturnWithAfterThousand(static_cast<float>(c.n)), c.money) << c.n;
  }
}

TEST(Abbreviations, UseTheDevicesDecimalSeparator) {
  struct Separator {  // a process-wide setting: put it back
    Separator() { engine::NumberFormat::SetDecimalSeparator(','); }
    ~Separator() { engine::NumberFormat::SetDecimalSeparator('.'); }
  } comma;
  EXPECT_EQ(BallCountText::ReturnWithAfterThousand(2500000), "2,00M");
  EXPECT_EQ(NewMoneyText::ReturnWithAfterThousand(1260.f), "1,3K");
  EXPECT_EQ(NewMoneyText::ReturnWithAfterThousand(999.6f), "1000");
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/render/Gradient.h"
#include "support/LogCapture.h"

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;

namespace {

void ExpectNear(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// Red at 0.2, green at 0.6, blue at 1 (given out of order); opaque up to 0.5, then fading to
// 0 at 1. Alpha in the colour keys is ignored on purpose (0.3 would show if it leaked).
Gradient ThreeColours(Gradient::Mode mode) {
  Gradient g;
  EXPECT_TRUE(g.SetKeys({{{0, 0, 1, 0.3f}, 1.0f}, {{1, 0, 0, 0.3f}, 0.2f}, {{0, 1, 0, 0.3f}, 0.6f}},
                        {{1, 0.5f}, {0, 1}}));
  g.SetMode(mode);
  return g;
}

TEST(Gradient, EvaluatesAgainstATableOfPoints) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Gradient::Mode mode;
    float t;
    Color expected;
  };
  const Case cases[] = {
      // Blend: held before the first key, interpolated between keys, held after the last.
      {Gradient::Mode::Blend, 0.0f, {1, 0, 0, 1}},
      {Gradient::Mode::Blend, 0.2f, {1, 0, 0, 1}},
      {Gradient::Mode::Blend, 0.4f, {0.5f, 0.5f, 0, 1}},
      {Gradient::Mode::Blend, 0.6f, {0, 1, 0, 0.8f}},
      {Gradient::Mode::Blend, 0.75f, {0, 0.625f, 0.375f, 0.5f}},
      {Gradient::Mode::Blend, 1.0f, {0, 0, 1, 0}},
      // Clamped outside 0..1; not a number reads as 0.
      {Gradient::Mode::Blend, -3.0f, {1, 0, 0, 1}},
      {Gradient::Mode::Blend, 7.0f, {0, 0, 1, 0}},
      {Gradient::Mode::Blend, nan, {1, 0, 0, 1}},
      // Fixed: each key holds from the previous key up to its own time.
      {Gradient::Mode::Fixed, 0.1f, {1, 0, 0, 1}},
      {Gradient::Mode::Fixed, 0.21f, {0, 1, 0, 1}},
      {Gradient::Mode::Fixed, 0.6f, {0, 1, 0, 0}},
      {Gradient::Mode::Fixed, 0.61f, {0, 0, 1, 0}},
      {Gradient::Mode::Fixed, 1.5f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Gradient g = ThreeColours(c.mode);
    ExpectNear(g.Evaluate(c.t), c.expected,
               std::string(c.mode == Gradient::Mode::Blend ? "blend" : "fixed") + " at t=" +
                   std::to_string(c.t));
  }
}

TEST(Gradient, WithoutKeysReadsOpaqueWhiteAndBetweenBlendsAlphaToo) {
  ExpectNear(Gradient{}.Evaluate(0.5f), Color::White(), "no keys");
  const Gradient fade = Gradient::Between({1, 1, 0, 1}, {1, 0, 0, 0});
  ExpectNear(fade.Evaluate(0.25f), {1, 0.75f, 0, 0.75f}, "between");
}

TEST(Gradient, RefusesKeyTimesOutsideTheRangeAndKeepsItsKeys) {
  testing_support::LogCapture log;
  Gradient g = Gradient::Between(Color::Black(), Color::White());
  const Gradient before = g;

  EXPECT_FALSE(g.SetKeys({{Color::White(), 0}, {Color::Black(), 1.5f}}, {}));
  EXPECT_FALSE(g.SetKeys({}, {{1, std::numeric_limits<float>::quiet_NaN()}}));

  EXPECT_EQ(g, before);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("colour key 1"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("alpha key 0"), std::string::npos) << log.Errors()[1];
}

}  // namespace

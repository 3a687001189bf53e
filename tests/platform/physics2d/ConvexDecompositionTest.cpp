/*
 * Checks the splitting of polygon outlines into convex pieces. Accepted outlines go through one
 * parameterised test that compares the piece count and total area and examines each piece; refused
 * ones must return a text naming the reason and leave the output vector untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics2d/ConvexDecomposition.h"

namespace {

using engine::ConvexDecomposition;
using engine::Vector2;
using Polygon = ConvexDecomposition::Polygon;

struct OutlineCase {
  const char* name;
  Polygon outline;
  std::size_t pieces;
};

class Split : public testing::TestWithParam<OutlineCase> {};

TEST_P(Split, CoversTheOutlineWithConvexCounterClockwisePieces) {
  const OutlineCase& c = GetParam();
  std::vector<Polygon> pieces;
  ASSERT_EQ(ConvexDecomposition::Split(c.outline, pieces), "");
  EXPECT_EQ(pieces.size(), c.pieces);
  float area = 0;
  for (const Polygon& piece : pieces) {
    EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
    EXPECT_GT(ConvexDecomposition::SignedArea(piece), 0);
    area += ConvexDecomposition::SignedArea(piece);
  }
  // Equal area shows that the pieces neither leave out part of the outline nor overlap. The
  // absolute value is needed for the clockwise rectangle, whose signed area is -2 while its piece
  // has +2.
  EXPECT_NEAR(area, std::fabs(ConvexDecomposition::SignedArea(c.outline)), 1e-5);
}

// The L has area 3 and splits into two pieces; the comb has a 3 by 1 base and three teeth, area 5,
// in four pieces.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Split,
    testing::Values(OutlineCase{"ConvexStaysWhole", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 1},
                    OutlineCase{"ClockwiseIsTurned", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 1},
                    OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
                    OutlineCase{"Comb",
                                {{0, 0},
                                 {3, 0},
                                 {3, 2},
                                 {2.5f, 2},
                                 {2.5f, 1},
                                 {2, 1},
                                 {2, 2},
                                 {1, 2},
                                 {1, 1},
                                 {0.5f, 1},
                                 {0.5f, 2},
                                 {0, 2}},
                                4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Split, RefusesWhatIsNoSimplePolygonAndLeavesThePiecesAlone) {
  // The single point (9, 9) is a marker: it would vanish if a refused call cleared or appended to
  // the vector.
  std::vector<Polygon> pieces(1, Polygon{{9, 9}});
  EXPECT_NE(ConvexDecomposition::Split({{0, 0}, {1, 0}}, pieces).find("at least 3"), std::string::npos);
  EXPECT_NE(ConvexDecomposition::Split({{0, 0}, {1, 1}, {2, 2}}, pieces).find("no area"), std::string::npos);
  EXPECT_NE(ConvexDecomposition::Split({{0, 0}, {2, 2}, {2, 0}, {0, 1}}, pieces).find("cross"),
            std::string::npos);
  EXPECT_NE(ConvexDecomposition::Split({{0, 0}, {NAN, 1}, {1, 0}}, pieces).find("finite"), std::string::npos);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0][0], Vector2(9, 9));
}

}  // namespace

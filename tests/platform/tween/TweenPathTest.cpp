#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/TweenPath.h"

using engine::PathReader;
using engine::PathShape;
using engine::TweenPath;
using engine::Vector3;
using tween_test::SameBits;
using tween_test::Show;

namespace {

TEST(TweenPath, LinearRouteRunsAtConstantSpeedFromItsFirstToItsLastPointExactly) {
  // Segments of 3, 4 and 2 units (the last one in depth): 9 in all.
  const std::vector<Vector3> points{
      {0.1f, 0.2f, 0.3f}, {3.1f, 0.2f, 0.3f}, {3.1f, 4.2f, 0.3f}, {3.1f, 4.2f, -1.7f}};
  TweenPath path;
  path.Build(points, PathShape::Linear);
  EXPECT_FLOAT_EQ(path.Length(), 9);
  EXPECT_TRUE(SameBits(path.PointAt(0), points.front()));
  EXPECT_TRUE(SameBits(path.PointAt(1), points.back()));
  struct Case {
    float fraction;
    Vector3 expected;
  };
  const Case cases[] = {
      {1.f / 9, {1.1f, 0.2f, 0.3f}},  {3.f / 9, {3.1f, 0.2f, 0.3f}}, {5.f / 9, {3.1f, 2.2f, 0.3f}},
      {8.f / 9, {3.1f, 4.2f, -0.7f}}, {-0.2f, points.front()},       {1.3f, points.back()},
  };
  for (const Case& c : cases)
    EXPECT_LT(tween_test::Distance(path.PointAt(c.fraction), c.expected), 1e-5f)
        << c.fraction << ": " << Show(path.PointAt(c.fraction));
}

TEST(TweenPath, CatmullRomPassesThroughEveryControlPointAndCurvesBetween) {
  const std::vector<Vector3> points{{0, 0, 0}, {2, 3, 1}, {5, 1, -2}, {6, 6, 0}, {9, 2, 3}};
  TweenPath path;
  path.Build(points, PathShape::CatmullRom);
  const auto& samples = path.Samples();
  ASSERT_EQ(samples.size(), (points.size() - 1) * TweenPath::kSamplesPerSegment + 1);
  float lengthSoFar = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t at = i * TweenPath::kSamplesPerSegment;
    EXPECT_TRUE(SameBits(samples[at], points[i])) << "control point " << i;
    // The follower is on the control point when it has travelled the curve up to it.
    for (std::size_t s = (i == 0 ? 0 : at - TweenPath::kSamplesPerSegment + 1); i > 0 && s <= at;
         ++s)
      lengthSoFar += Vector3::Distance(samples[s - 1], samples[s]);
    EXPECT_LT(tween_test::Distance(path.PointAt(lengthSoFar / path.Length()), points[i]), 1e-4f)
        << "control point " << i;
  }
  // Between control points it is a curve, not the straight segment.
  const Vector3 middle = samples[TweenPath::kSamplesPerSegment + 5];
  const Vector3 chordMiddle = (points[1] + points[2]) * 0.5f;
  EXPECT_GT(tween_test::Distance(middle, chordMiddle), 0.05f);
  EXPECT_GT(path.Length(), 0.f);
}

TEST(TweenPath, DegenerateRoutesStayOnTheirPoint) {
  TweenPath single;
  single.Build(std::vector<Vector3>{{1, 2, 3}}, PathShape::CatmullRom);
  EXPECT_TRUE(SameBits(single.PointAt(0.5f), Vector3{1, 2, 3}));
  TweenPath repeated;
  repeated.Build(std::vector<Vector3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, PathShape::CatmullRom);
  const Vector3 p = repeated.PointAt(0.5f);
  EXPECT_TRUE(SameBits(p, Vector3{1, 1, 1})) << Show(p);
  TweenPath stall;  // a repeated point in the middle of a real route
  stall.Build(std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, PathShape::Linear);
  EXPECT_LT(tween_test::Distance(stall.PointAt(0.5f), {2, 0, 0}), 1e-6f);
  EXPECT_LT(tween_test::Distance(stall.PointAt(0.75f), {3, 0, 0}), 1e-6f);
}

TEST(TweenPath, RebuildingAShorterRouteReusesItsStorage) {
  TweenPath path;
  std::vector<Vector3> longRoute;
  for (int i = 0; i < 12; ++i) longRoute.push_back({static_cast<float>(i), 0, 0});
  path.Build(longRoute, PathShape::CatmullRom);
  const Vector3* storage = path.Samples().data();
  path.Clear();
  path.Build(std::vector<Vector3>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathShape::CatmullRom);
  EXPECT_EQ(path.Samples().data(), storage);
  path.Offset({10, 0, 0});
  EXPECT_TRUE(SameBits(path.PointAt(1), Vector3{12, 0, 0}));
}

TEST(TweenPath, PointsDoNotDependOnTheOrderTheyAreAskedFor) {
  // A follower moving on, one yoyoing back, jumps, the ends, and a repeated point on the route
  // (zero-length samples): each answer the same, to the bit, as a fresh route's first answer.
  const std::vector<Vector3> points{{0, 0, 0}, {2, 3, 1}, {2, 3, 1}, {5, 1, -2}, {6, 6, 0}, {9, 2, 3}};
  for (PathShape shape : {PathShape::Linear, PathShape::CatmullRom}) {
    TweenPath path;
    path.Build(points, shape);
    std::vector<float> fractions;
    for (float f = 0; f <= 1.0001f; f += 0.013f) fractions.push_back(f);
    for (float f = 1; f >= -0.0001f; f -= 0.021f) fractions.push_back(f);
    for (float f : {0.9f, 0.1f, 0.5f, 0.5f, 0.51f, 1.f, 0.f, 0.999f, 0.3f, 0.31f, 0.7f}) fractions.push_back(f);
    for (float f : fractions) {
      TweenPath fresh;
      fresh.Build(points, shape);
      EXPECT_TRUE(SameBits(path.PointAt(f), fresh.PointAt(f)))
          << "fraction " << f << (shape == PathShape::Linear ? " linear" : " Catmull-Rom");
    }
  }
}

TEST(TweenPath, AFollowerAndItsLookAheadReadTheRouteAsAFreshRouteWould) {
  // A follower and a reader a tenth of the route ahead of it, asked in turn each frame (as a
  // path tween facing ahead does), forwards and back as a yoyo, then with jumps: every answer
  // the same, to the bit, as a fresh route's first answer, whoever asks.
  const std::vector<Vector3> points{{0, 0, 0}, {2, 3, 1}, {2, 3, 1}, {5, 1, -2}, {6, 6, 0}, {9, 2, 3}};
  struct Case {
    const char* name;
    float from, to, step;
  };
  const Case cases[] = {
      {"forwards", 0, 1, 0.007f},
      {"backwards", 1, 0, -0.011f},
      {"jumping", 0.2f, 0.9f, 0.23f},
  };
  for (PathShape shape : {PathShape::Linear, PathShape::CatmullRom}) {
    TweenPath path;
    path.Build(points, shape);
    for (const Case& c : cases) {
      for (float f = c.from; c.step > 0 ? f <= c.to : f >= c.to; f += c.step) {
        const float ahead = std::min(f + 0.1f, 1.f);
        TweenPath fresh;
        fresh.Build(points, shape);
        const Vector3 expectedAt = fresh.PointAt(f);
        TweenPath freshAhead;
        freshAhead.Build(points, shape);
        const Vector3 expectedAhead = freshAhead.PointAt(ahead);
        EXPECT_TRUE(SameBits(path.PointAt(f, PathReader::Follower), expectedAt))
            << c.name << " at " << f << (shape == PathShape::Linear ? " linear" : " Catmull-Rom");
        EXPECT_TRUE(SameBits(path.PointAt(ahead, PathReader::LookAhead), expectedAhead))
            << c.name << " ahead of " << f << (shape == PathShape::Linear ? " linear" : " Catmull-Rom");
      }
    }
  }
}

}  // namespace

// Our broadphase inside a bare Chipmunk space, checked against the plain truth: every pair of
// shapes whose boxes meet, whose filters let them touch and that sit on different bodies is
// reported exactly once per sub-step, and nothing else is; queries find what a full scan finds.
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_private.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics2d/ChipmunkBroadphase.h"
#include "platform/physics2d/LayerMatrix2D.h"
#include "platform/physics2d/MovingShapeIndex.h"
#include "platform/physics2d/StaticShapeGrid.h"

namespace {

using engine::ChipmunkBroadphase;
using engine::LayerMatrix2D;
using Pair = std::pair<const cpShape*, const cpShape*>;

Pair Ordered(const cpShape* a, const cpShape* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

cpCollisionID Record(void* a, void* b, cpCollisionID id, void* data) {
  auto& seen = *static_cast<std::map<Pair, int>*>(data);
  ++seen[Ordered(static_cast<cpShape*>(a), static_cast<cpShape*>(b))];
  return id;
}

void Refresh(void* shape, void*) { cpShapeCacheBB(static_cast<cpShape*>(shape)); }

// A space with our broadphase and a mixed crowd: pins, long walls reaching past the rest,
// boxes, a few static shapes far out, and balls on layers some of which skip themselves.
class Crowd {
 public:
  explicit Crowd(unsigned seed) : random_(seed), space_(cpSpaceNew()), broadphase_(ChipmunkBroadphase::Install(space_)) {
    layers_.SetCollide(1, 1, false);  // balls that skip each other
    layers_.SetCollide(2, 3, false);
    layers_.SetCollide(4, 4, false);
    layers_.SetCollide(4, 0, false);
    layers_.SetCollide(5, 5, false);
    for (int layer = 6; layer < LayerMatrix2D::kLayerCount; ++layer)
      for (int other = 0; other < LayerMatrix2D::kLayerCount; ++other) layers_.SetCollide(layer, other, false);
    cpBody* ground = cpSpaceGetStaticBody(space_);
    for (int i = 0; i < 60; ++i) AddStatic(cpCircleShapeNew(ground, Uniform(0.02, 0.3), Place(5)));
    AddStatic(cpSegmentShapeNew(ground, cpv(-8, -5), cpv(8, -5), 0.05));
    AddStatic(cpSegmentShapeNew(ground, cpv(-6, -6), cpv(-6, 6), 0));
    AddStatic(cpBoxShapeNew2(ground, cpBBNew(30, 30, 31, 31), 0));  // far out: the grid's edge cells
    for (int i = 0; i < 10; ++i) {
      const cpVect at = Place(5);
      AddStatic(cpBoxShapeNew2(ground, cpBBNew(at.x, at.y, at.x + Uniform(0.05, 2), at.y + Uniform(0.05, 0.4)), 0));
    }
    for (int i = 0; i < 150; ++i) AddBall(i % 7 == 6 ? 6 : i % 6, Uniform(0.05, 0.25));
    // One body of two shapes: they never pair with each other.
    cpBody* twin = cpSpaceAddBody(space_, cpBodyNew(1, 1));
    bodies_.push_back(twin);
    AddMoving(cpCircleShapeNew(twin, 0.2, cpvzero), 0);
    AddMoving(cpCircleShapeNew(twin, 0.2, cpv(0.1, 0)), 0);
  }
  ~Crowd() {
    for (cpShape* shape : shapes_) {
      cpSpaceRemoveShape(space_, shape);
      cpShapeFree(shape);
    }
    for (cpShape* shape : removed_) cpShapeFree(shape);
    for (cpBody* body : bodies_) {
      cpSpaceRemoveBody(space_, body);
      cpBodyFree(body);
    }
    cpSpaceFree(space_);
  }
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Pairs as the broadphase reports them in one sub-step, with how often each came.
  std::map<Pair, int> Reported() {
    cpSpatialIndexEach(space_->dynamicShapes, Refresh, nullptr);
    std::map<Pair, int> seen;
    cpSpatialIndexReindexQuery(space_->dynamicShapes, Record, &seen);
    return seen;
  }
  // Pairs as a full scan over everything finds them.
  std::set<Pair> Expected() const {
    std::set<Pair> pairs;
    for (std::size_t i = 0; i < shapes_.size(); ++i)
      for (std::size_t j = i + 1; j < shapes_.size(); ++j) {
        const cpShape* a = shapes_[i];
        const cpShape* b = shapes_[j];
        const bool bothStill = cpBodyGetType(a->body) == CP_BODY_TYPE_STATIC &&
                               cpBodyGetType(b->body) == CP_BODY_TYPE_STATIC;
        if (bothStill || a->body == b->body || !cpBBIntersects(a->bb, b->bb)) continue;
        if (cpShapeFilterReject(a->filter, b->filter)) continue;
        pairs.insert(Ordered(a, b));
      }
    return pairs;
  }

  void Scatter() {
    for (cpBody* body : bodies_) cpBodySetPosition(body, Place(6));
  }
  void MoveSomeStatics() {
    for (std::size_t i = 0; i < 5; ++i) {
      cpShape* pin = shapes_[i];
      cpCircleShapeSetOffset(pin, Place(5));
      cpSpaceReindexShape(space_, pin);
    }
  }
  // Pins that punch: each grows or shrinks a little where it stands (most stay in their cells).
  void ResizeSomeStaticsInPlace(double factor) {
    for (std::size_t i = 0; i < 30; ++i) {
      cpShape* pin = shapes_[i];
      cpCircleShapeSetRadius(pin, cpCircleShapeGetRadius(pin) * factor);
      cpSpaceReindexShape(space_, pin);
    }
  }
  // The thinnest still shape by a full scan.
  float ThinnestStatic() const {
    float thinnest = std::numeric_limits<float>::infinity();
    for (const cpShape* shape : shapes_)
      if (cpBodyGetType(shape->body) == CP_BODY_TYPE_STATIC)
        thinnest = std::min(thinnest, engine::StaticShapeGrid::HalfThicknessOf(*shape));
    return thinnest;
  }
  void TakeOutAndAddSome() {
    for (int i = 0; i < 20; ++i) {
      cpShape* ball = movingShapes_[static_cast<std::size_t>(random_()) % movingShapes_.size()];
      if (cpShapeGetSpace(ball)) cpSpaceRemoveShape(space_, ball);
    }
    for (int i = 0; i < 10; ++i) AddBall(static_cast<int>(random_() % 6), Uniform(0.05, 0.25));
    // A removed shape is not reported, and the brute force must not see it either.
    std::erase_if(shapes_, [&](cpShape* shape) {
      if (cpShapeGetSpace(shape)) return false;
      removed_.push_back(shape);
      return true;
    });
  }
  void ChangeLayerMatrix() {
    layers_.SetCollide(1, 1, true);
    layers_.SetCollide(2, 3, true);
    layers_.SetCollide(5, 0, false);
    for (cpShape* shape : shapes_) cpShapeSetFilter(shape, Filter(layerOf_[shape]));
    broadphase_.movers().FiltersChanged();
  }

  // Queries through the space against a full scan of boxes (filters honoured).
  std::set<const cpShape*> BoxQuery(cpBB box, cpShapeFilter filter) {
    std::set<const cpShape*> found;
    cpSpaceBBQuery(
        space_, box, filter,
        [](cpShape* shape, void* data) { static_cast<std::set<const cpShape*>*>(data)->insert(shape); }, &found);
    return found;
  }
  std::set<const cpShape*> BoxScan(cpBB box, cpShapeFilter filter) const {
    std::set<const cpShape*> found;
    for (const cpShape* shape : shapes_)
      if (cpBBIntersects(shape->bb, box) && !cpShapeFilterReject(shape->filter, filter)) found.insert(shape);
    return found;
  }
  cpSpace* space() { return space_; }
  ChipmunkBroadphase& broadphase() { return broadphase_; }
  const std::vector<cpShape*>& movingShapes() const { return movingShapes_; }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

 private:
  cpVect Place(double half) { return cpv(Uniform(-half, half), Uniform(-half, half)); }
  cpShapeFilter Filter(int layer) const {
    const LayerMatrix2D::Filter f = layers_.FilterFor(layer);
    return cpShapeFilterNew(f.group, f.categories, f.mask);
  }
  void AddStatic(cpShape* shape) {
    layerOf_[shape] = static_cast<int>(random_() % 4);
    cpShapeSetFilter(shape, Filter(layerOf_[shape]));
    shapes_.push_back(cpSpaceAddShape(space_, shape));
  }
  void AddMoving(cpShape* shape, int layer) {
    layerOf_[shape] = layer;
    cpShapeSetFilter(shape, Filter(layer));
    shapes_.push_back(cpSpaceAddShape(space_, shape));
    movingShapes_.push_back(shape);
  }
  void AddBall(int layer, double radius) {
    cpBody* body = cpSpaceAddBody(space_, cpBodyNew(1, 1));
    cpBodySetPosition(body, Place(6));
    bodies_.push_back(body);
    AddMoving(cpCircleShapeNew(body, radius, cpvzero), layer);
  }

  std::mt19937 random_;
  cpSpace* space_;
  ChipmunkBroadphase broadphase_;
  LayerMatrix2D layers_;
  std::vector<cpShape*> shapes_;  // in the space
  std::vector<cpShape*> movingShapes_;
  std::vector<cpShape*> removed_;
  std::vector<cpBody*> bodies_;
  std::map<const cpShape*, int> layerOf_;
};

void ExpectExactPairs(Crowd& crowd, const char* when) {
  const std::map<Pair, int> reported = crowd.Reported();
  const std::set<Pair> expected = crowd.Expected();
  std::set<Pair> got;
  for (const auto& [pair, times] : reported) {
    EXPECT_EQ(times, 1) << when << ": a pair reported more than once";
    got.insert(pair);
  }
  std::vector<Pair> missing, extra;
  std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(missing));
  std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(), std::back_inserter(extra));
  EXPECT_TRUE(missing.empty()) << when << ": " << missing.size() << " of " << expected.size() << " pairs missed";
  EXPECT_TRUE(extra.empty()) << when << ": " << extra.size() << " pairs the filters or boxes rule out";
  EXPECT_FALSE(expected.empty()) << when << ": the crowd should touch somewhere";
}

TEST(ChipmunkBroadphase, ReportsEveryTouchablePairOnceAndNoOtherAsTheSceneChanges) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Crowd crowd(seed);
    ExpectExactPairs(crowd, "as built");
    crowd.Scatter();
    ExpectExactPairs(crowd, "bodies moved");
    crowd.MoveSomeStatics();
    ExpectExactPairs(crowd, "still shapes moved");
    crowd.ResizeSomeStaticsInPlace(1.04);
    ExpectExactPairs(crowd, "still shapes grown in place");
    crowd.ResizeSomeStaticsInPlace(0.9);
    ExpectExactPairs(crowd, "still shapes shrunk in place");
    crowd.TakeOutAndAddSome();
    ExpectExactPairs(crowd, "shapes taken out and added");
    crowd.ChangeLayerMatrix();
    ExpectExactPairs(crowd, "layer matrix changed");
  }
}

TEST(ChipmunkBroadphase, BoxQueriesFindWhatAFullScanFinds) {
  Crowd crowd(7);
  crowd.Reported();  // boxes cached
  for (int i = 0; i < 40; ++i) {
    const double x = crowd.Uniform(-8, 8), y = crowd.Uniform(-8, 8), size = crowd.Uniform(0, 3);
    const cpBB box = cpBBNew(x, y, x + size, y + size);
    const cpShapeFilter filter = i % 2 ? CP_SHAPE_FILTER_ALL : cpShapeFilterNew(CP_NO_GROUP, ~0u, 0b101u);
    EXPECT_EQ(crowd.BoxQuery(box, filter), crowd.BoxScan(box, filter)) << "box " << i;
  }
}

TEST(ChipmunkBroadphase, OnlyShapesThatCanTouchAnotherMovingShapeSearchForThem) {
  Crowd crowd(11);
  engine::MovingShapeIndex& movers = crowd.broadphase().movers();
  movers.Regroup();
  std::map<int, bool> meetsByLayer;  // by category bit
  for (const cpShape* shape : crowd.movingShapes()) meetsByLayer[__builtin_ctz(shape->filter.categories)] =
      movers.MeetsOtherMovingShapes(shape->filter);
  // Layer 1 skips itself and touches 0, 2..5 which have balls; layer 4 skips itself and 0 but
  // touches 1; layer 6 touches nothing at all.
  EXPECT_TRUE(meetsByLayer[0]);
  EXPECT_TRUE(meetsByLayer[1]);
  EXPECT_FALSE(meetsByLayer[6]);
}

// Balls entering and leaving one by one, with no word about filters: the pairs follow as a
// layer goes from one ball (nothing to meet) to two and back, and as another layer that touches
// it comes and goes, on the sub-step right after each change.
TEST(ChipmunkBroadphase, PairsFollowShapesEnteringAndLeavingOneByOne) {
  LayerMatrix2D layers;
  layers.SetCollide(1, 1, false);
  const auto filterOf = [&](int layer) {
    const LayerMatrix2D::Filter f = layers.FilterFor(layer);
    return cpShapeFilterNew(f.group, f.categories, f.mask);
  };
  cpSpace* space = cpSpaceNew();
  ChipmunkBroadphase::Install(space);
  std::vector<cpBody*> bodies;
  std::vector<cpShape*> shapes;
  const auto ball = [&](int layer, double x) {
    cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, 1));
    cpBodySetPosition(body, cpv(x, 0));
    cpShape* shape = cpCircleShapeNew(body, 0.5, cpvzero);
    cpShapeSetFilter(shape, filterOf(layer));
    cpSpaceAddShape(space, shape);
    bodies.push_back(body);
    shapes.push_back(shape);
    return shape;
  };
  const auto pairs = [&] {
    cpSpatialIndexEach(space->dynamicShapes, Refresh, nullptr);
    std::map<Pair, int> seen;
    cpSpatialIndexReindexQuery(space->dynamicShapes, Record, &seen);
    return seen.size();
  };
  cpShape* first = ball(0, 0);
  EXPECT_EQ(pairs(), 0u) << "one ball alone";
  cpShape* second = ball(0, 0.3);
  EXPECT_EQ(pairs(), 1u) << "a second on the same layer, overlapping";
  cpSpaceRemoveShape(space, second);
  EXPECT_EQ(pairs(), 0u) << "alone again";
  ball(1, -0.3);
  EXPECT_EQ(pairs(), 1u) << "a ball of a layer that skips itself but touches layer 0";
  ball(1, -0.2);
  EXPECT_EQ(pairs(), 2u) << "two of that layer: each meets the first, not each other";
  cpSpaceRemoveShape(space, first);
  EXPECT_EQ(pairs(), 0u) << "only the two that skip each other are left";
  cpSpaceAddShape(space, second);
  EXPECT_EQ(pairs(), 2u) << "back in: it meets both";
  for (cpShape* shape : shapes) {
    if (cpShapeGetSpace(shape)) cpSpaceRemoveShape(space, shape);
    cpShapeFree(shape);
  }
  for (cpBody* body : bodies) {
    cpSpaceRemoveBody(space, body);
    cpBodyFree(body);
  }
  cpSpaceFree(space);
}

TEST(StaticShapeGrid, ThinnestFollowsShapesResizedInPlace) {
  Crowd crowd(5);
  crowd.Reported();
  engine::StaticShapeGrid& statics = crowd.broadphase().statics();
  const struct {
    double factor;
    const char* what;
  } steps[] = {{0.5, "thinned"}, {0.5, "thinned again"}, {3.0, "thickened past the others"}, {1.02, "grown a hair"}};
  for (const auto& step : steps) {
    crowd.ResizeSomeStaticsInPlace(step.factor);
    crowd.Reported();
    EXPECT_FLOAT_EQ(statics.Thinnest(), crowd.ThinnestStatic()) << step.what;
  }
}

// The one-cell query of a small box must see what the general query sees, in its order (the
// order decides the order of Chipmunk's contacts, and so the solver's result), and that must be
// every still shape whose box meets it. Boxes from a point to larger than a cell, all over the
// crowd and past its edges, before and after pins move and punch in place.
TEST(StaticShapeGrid, OneCellQueryVisitsWhatTheGeneralQueryVisitsInItsOrder) {
  Crowd crowd(13);
  crowd.Reported();
  engine::StaticShapeGrid& statics = crowd.broadphase().statics();
  const auto visits = [&](cpBB box, bool oneCell) {
    std::vector<const cpShape*> seen;
    const auto record = [&](const engine::StaticShapeGrid::Feature& feature) { seen.push_back(feature.shape); };
    if (oneCell) {
      statics.ForEachMet(box, record);
    } else {
      statics.ForEachOverlapping(box, record);
    }
    return seen;
  };
  const auto check = [&](const char* when) {
    int metMany = 0;
    for (int i = 0; i < 2000; ++i) {
      const double x = crowd.Uniform(-9, 9), y = crowd.Uniform(-9, 9);
      const double size = i % 10 == 0 ? crowd.Uniform(0, 3) : crowd.Uniform(0, 0.5);
      const cpBB box = cpBBNew(x, y, x + size, y + size * crowd.Uniform(0.5, 1.5));
      const std::vector<const cpShape*> general = visits(box, false);
      EXPECT_EQ(visits(box, true), general) << when << ", box " << i;
      std::set<const cpShape*> expected;
      for (const cpShape* shape : crowd.BoxScan(box, CP_SHAPE_FILTER_ALL))
        if (cpBodyGetType(shape->body) == CP_BODY_TYPE_STATIC) expected.insert(shape);
      EXPECT_EQ(std::set<const cpShape*>(general.begin(), general.end()), expected) << when << ", box " << i;
      EXPECT_EQ(general.size(), expected.size()) << when << ", box " << i << ": a shape seen twice";
      metMany += i % 10 != 0 && general.size() >= 2;
    }
    EXPECT_GT(metMany, 15) << when << ": the order is only tried where a small box meets several shapes";
  };
  check("as built");
  crowd.ResizeSomeStaticsInPlace(1.3);
  crowd.Reported();
  check("pins grown in place");
  crowd.ResizeSomeStaticsInPlace(0.6);
  crowd.Reported();
  check("pins shrunk in place, filed in more cells than they need");
  crowd.MoveSomeStatics();
  crowd.Reported();
  check("pins moved");
}

TEST(StaticShapeGrid, HalfThicknessIsHalfTheLeastWidthWithTheRounding) {
  cpBody* ground = cpBodyNewStatic();
  const cpVect triangle[] = {cpv(0, 0), cpv(4, 0), cpv(0, 3)};  // its least width is 12/5 across the long side
  struct Case {
    const char* name;
    cpShape* shape;
    float half;
  } cases[] = {
      {"circle", cpCircleShapeNew(ground, 0.3, cpv(5, 5)), 0.3f},
      {"thin edge", cpSegmentShapeNew(ground, cpv(0, 0), cpv(9, 0), 0), 0.f},
      {"rounded edge", cpSegmentShapeNew(ground, cpv(0, 0), cpv(9, 0), 0.02), 0.02f},
      {"wall", cpBoxShapeNew(ground, 0.04, 3, 0), 0.02f},
      {"rounded box", cpBoxShapeNew(ground, 2, 0.5, 0.1), 0.35f},
      {"triangle", cpPolyShapeNewRaw(ground, 3, triangle, 0), 1.2f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::StaticShapeGrid::HalfThicknessOf(*c.shape), c.half, 1e-5) << c.name;
    cpShapeFree(c.shape);
  }
  cpBodyFree(ground);
}

}  // namespace

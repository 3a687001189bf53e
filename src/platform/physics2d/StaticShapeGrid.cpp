#include "platform/physics2d/StaticShapeGrid.h"

#include <algorithm>
#include <chipmunk/chipmunk_private.h>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// The grid keeps at most this many cells per shape (plus a few): memory stays in proportion.
constexpr std::size_t kCellsPerShape = 4;
constexpr std::size_t kSpareCells = 64;

double SizeOf(cpBB bb) { return std::max(bb.r - bb.l, bb.t - bb.b); }

// The least width of a convex polygon: over its edges' normals, the largest reach across. A pin
// that punches asks on every step, so the corners are read from the shape in place (where
// cpPolyShapeGetVert reads them: after the transformed planes), not through a call each.
double LeastWidth(const cpShape& shape) {
  const auto& poly = reinterpret_cast<const cpPolyShape&>(shape);
  const int count = poly.count;
  const auto vert = [&](int i) { return poly.planes[i + count].v0; };
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    const cpVect a = vert(i);
    const cpVect edge = cpvsub(vert((i + 1) % count), a);
    if (cpvlengthsq(edge) == 0) continue;
    const cpVect normal = cpvnormalize(cpvperp(edge));
    double reach = 0;
    for (int j = 0; j < count; ++j) reach = std::max(reach, std::fabs(cpvdot(cpvsub(vert(j), a), normal)));
    least = std::min(least, reach);
  }
  return std::isfinite(least) ? least : 0;
}

}  // namespace

float StaticShapeGrid::HalfThicknessOf(const cpShape& shape) {
  switch (shape.klass->type) {
    case CP_CIRCLE_SHAPE:
      return static_cast<float>(cpCircleShapeGetRadius(&shape));
    case CP_SEGMENT_SHAPE:
      return static_cast<float>(cpSegmentShapeGetRadius(&shape));
    case CP_POLY_SHAPE:
      return static_cast<float>(LeastWidth(shape) / 2 + cpPolyShapeGetRadius(&shape));
    default:
      return 0;
  }
}

void StaticShapeGrid::Each(cpSpatialIndexIteratorFunc func, void* data) {
  for (const Member& member : shapes_) func(member.shape, data);
}

void StaticShapeGrid::Insert(cpShape* shape, std::uintptr_t id) {
  shapes_.Add({shape, id});
  dirty_ = true;
}

void StaticShapeGrid::ShapeMoved(std::uintptr_t id) {
  if (dirty_) return;
  Member* member = shapes_.Find(id);
  if (!member) return;
  const cpShape* shape = member->shape;
  const CellRange filed = member->filed, needed = FiledCellsOf(shape->bb);
  if (needed.x0 < filed.x0 || needed.y0 < filed.y0 || needed.x1 > filed.x1 || needed.y1 > filed.y1) {
    dirty_ = true;
    return;
  }
  // Within the cells it is filed in (a pin that punches shrinks and grows back where it stands):
  // their copies take its new box and thickness in place. Being filed in a cell more than it
  // needs costs a box test there, nothing else.
  const float half = HalfThicknessOf(*shape);
  float was = half;
  for (int y = filed.y0; y <= filed.y1; ++y) {
    for (int x = filed.x0; x <= filed.x1; ++x) {
      const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + x;
      for (std::uint32_t i = cellStart_[cell], end = cellStart_[cell + 1]; i < end; ++i) {
        Feature& feature = features_[i];
        if (feature.shape != shape) continue;
        was = feature.halfThickness;
        feature.bb = shape->bb;
        feature.halfThickness = half;
      }
    }
  }
  // The thinnest of all may have grown: only a rebuild finds the next one.
  if (was <= thinnest_ && half > was) dirty_ = true;
  thinnest_ = std::min(thinnest_, half);
}

void StaticShapeGrid::Remove(std::uintptr_t id) {
  if (shapes_.Remove(id)) dirty_ = true;
}

void StaticShapeGrid::Query(void* object, cpBB bb, cpSpatialIndexQueryFunc func, void* data) {
  ForEachOverlapping(bb, [&](const Feature& feature) { func(object, feature.shape, 0, data); });
}

void StaticShapeGrid::SegmentQuery(void* object, cpVect a, cpVect b, cpFloat tExit,
                                   cpSpatialIndexSegmentQueryFunc func, void* data) {
  // Rare (ray casts): every shape's box is tried against the segment cut short so far.
  for (const Member& member : shapes_)
    if (cpBBSegmentQuery(member.shape->bb, a, b) <= tExit) tExit = cpfmin(tExit, func(object, member.shape, data));
}

float StaticShapeGrid::ThinnestMet(cpBB bb, cpShapeFilter filter) {
  float thinnest = kNone;
  ForEachOverlapping(bb, [&](const Feature& feature) {
    if (feature.halfThickness < thinnest && !cpShapeFilterReject(filter, feature.shape->filter))
      thinnest = feature.halfThickness;
  });
  return thinnest;
}

float StaticShapeGrid::Thinnest() {
  if (dirty_) Rebuild();
  return thinnest_;
}

void StaticShapeGrid::ChooseCells(cpBB bounds, double typicalSize) {
  const double width = std::max(bounds.r - bounds.l, 1e-6);
  const double height = std::max(bounds.t - bounds.b, 1e-6);
  const std::size_t count = shapes_.Size();
  // About one shape per cell where they are spread evenly, and not much finer than the shapes.
  double cell = std::sqrt(width * height / static_cast<double>(count));
  cell = std::max(std::min(cell, 4 * typicalSize), typicalSize);
  cell = std::max(cell, std::max(width, height) / 4096);
  const double most = static_cast<double>(kCellsPerShape * count + kSpareCells);
  while (std::ceil(width / cell) * std::ceil(height / cell) > most) cell *= 1.25;
  originX_ = bounds.l;
  originY_ = bounds.b;
  inverseCell_ = 1 / cell;
  margin_ = MarginFor(cell);
  columns_ = std::max(1, static_cast<int>(std::ceil(width / cell)));
  rows_ = std::max(1, static_cast<int>(std::ceil(height / cell)));
}

double StaticShapeGrid::MarginFor(double cell) const {
  return std::min(std::max(cell / 4, widestReach_ * 1.01 / kMarginUse), cell / 2);
}

void StaticShapeGrid::WidenMarginFor(cpBB bb, cpVect centre) {
  const double reach = std::max({bb.r - centre.x, centre.x - bb.l, bb.t - centre.y, centre.y - bb.b});
  if (!(reach > widestReach_)) return;  // NaN boxes too
  widestReach_ = reach;
  if (MarginFor(1 / inverseCell_) > margin_) dirty_ = true;
}

void StaticShapeGrid::Rebuild() {
  dirty_ = false;
  features_.clear();
  thinnest_ = kNone;
  if (shapes_.Empty()) {
    columns_ = rows_ = 0;
    cellStart_.assign(1, 0);
    return;
  }
  cpBB bounds = shapes_[0].shape->bb;
  std::vector<double>& sizes = sizeScratch_;
  sizes.clear();
  for (const Member& member : shapes_) {
    const cpShape* shape = member.shape;
    bounds = cpBBMerge(bounds, shape->bb);
    sizes.push_back(SizeOf(shape->bb));
  }
  std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
  ChooseCells(bounds, std::max(sizes[sizes.size() / 2], 1e-6));

  // Counting sort of (cell, shape) entries into the cells.
  const std::size_t cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  cellStart_.assign(cellCount + 1, 0);
  cellOf_.clear();
  for (const Member& member : shapes_) {
    const CellRange range = FiledCellsOf(member.shape->bb);
    for (int y = range.y0; y <= range.y1; ++y)
      for (int x = range.x0; x <= range.x1; ++x) {
        const auto cell = static_cast<std::uint32_t>(y * columns_ + x);
        cellOf_.push_back(cell);
        ++cellStart_[cell + 1];
      }
  }
  for (std::size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
  features_.resize(cellOf_.size());
  std::vector<std::uint32_t>& next = fillScratch_;
  next.assign(cellStart_.begin(), cellStart_.end() - 1);
  std::size_t entry = 0;
  std::uint32_t order = 0;
  for (Member& member : shapes_) {
    cpShape* shape = member.shape;
    const float half = HalfThicknessOf(*shape);
    thinnest_ = std::min(thinnest_, half);
    const CellRange range = member.filed = FiledCellsOf(shape->bb);
    const std::size_t cells = static_cast<std::size_t>(range.x1 - range.x0 + 1) *
                              static_cast<std::size_t>(range.y1 - range.y0 + 1);
    for (std::size_t k = 0; k < cells; ++k) features_[next[cellOf_[entry++]]++] = {shape->bb, shape, half, order};
    ++order;
  }
}

}  // namespace engine

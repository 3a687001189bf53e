#pragma once

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics2d/DenseShapeList.h"

namespace engine {

// The shapes that stand still (pins, walls, floors, static triggers) for the space's broadphase:
// a uniform grid laid over their bounds with cells about as large as the gaps between them. It
// is built when a query first needs it after the shapes changed (added, removed or moved), and
// not touched otherwise: a step clears nothing. Each cell keeps copies of its shapes' boxes, so
// a query reads neighbouring memory. Chipmunk reaches it through its spatial-index interface
// (see ChipmunkBroadphase); MovingShapeIndex queries it directly.
//
// A shape is filed in every cell its box grown by a margin reaches. So every shape that a small
// box (a ball's) meets is filed in the one cell holding that box's centre: the query of a ball
// reads one cell, not the two to four its box straddles, and needs no check against reporting a
// shape twice (ForEachMet). The margin is a quarter cell at first and grows, up to half a cell,
// to the reach of the largest box ForEachMet was asked about (the next build files for it).
class StaticShapeGrid {
 public:
  // A shape as a cell keeps it. The filter is read from the shape at query time, because the
  // layer matrix may change it without a reindex.
  struct Feature {
    cpBB bb;
    cpShape* shape;
    float halfThickness;
    std::uint32_t order;  // the shape's place in the grid's list when it was built
  };

  int Count() const { return static_cast<int>(shapes_.Size()); }
  bool Contains(std::uintptr_t id) const { return shapes_.Contains(id); }
  void Each(cpSpatialIndexIteratorFunc func, void* data);
  void Insert(cpShape* shape, std::uintptr_t id);
  void Remove(std::uintptr_t id);
  // Boxes moved (Chipmunk cached them already): the grid is built again before the next query.
  void Moved() { dirty_ = true; }
  // One shape's box moved (cached already): updated in place while it needs no cells but those
  // it is filed in (a pin that punches), else as Moved().
  void ShapeMoved(std::uintptr_t id);
  void Query(void* object, cpBB bb, cpSpatialIndexQueryFunc func, void* data);
  void SegmentQuery(void* object, cpVect a, cpVect b, cpFloat tExit, cpSpatialIndexSegmentQueryFunc func,
                    void* data);

  // Calls visit(feature) once for every shape whose box meets `bb`: by the cell holding the
  // lower-left corner of the two boxes' overlap (rows from the bottom, then columns from the
  // left), then by the shapes' order.
  template <class Visit>
  void ForEachOverlapping(cpBB bb, Visit&& visit);
  // The same visits in the same order, faster for a box small next to a cell (read from one cell).
  template <class Visit>
  void ForEachMet(cpBB bb, Visit&& visit);
  // The half-thickness of the thinnest shape whose box meets `bb` and that `filter` touches;
  // infinity when there is none.
  float ThinnestMet(cpBB bb, cpShapeFilter filter);
  // The thinnest of them all (infinity when empty).
  float Thinnest();

  // Half the least width of a shape across any direction, its rounding included: how far past
  // its surface a ball's centre must be to reach its middle line.
  static float HalfThicknessOf(const cpShape& shape);

 private:
  struct CellRange {
    int x0, y0, x1, y1;
  };
  void Rebuild();
  void ChooseCells(cpBB bounds, double typicalSize);
  // Clamped to the grid: the edge cells also hold what lies beyond them, and two boxes that meet
  // still share a cell.
  static int CellAt(double offset, double inverseCell, int count) {
    const double cell = offset * inverseCell;
    if (!(cell > 0)) return 0;  // NaN too
    return cell < count ? static_cast<int>(cell) : count - 1;
  }
  // cpBBIntersects as one test: whether a ball's box meets a pin's near it is a coin toss, and
  // one mispredicted branch costs less than four.
  static bool Meet(const cpBB& a, const cpBB& b) {
    return (a.l <= b.r) & (b.l <= a.r) & (a.b <= b.t) & (b.b <= a.t);
  }
  int Column(double x) const { return CellAt(x - originX_, inverseCell_, columns_); }
  int Row(double y) const { return CellAt(y - originY_, inverseCell_, rows_); }
  CellRange CellsOf(cpBB bb) const { return {Column(bb.l), Row(bb.b), Column(bb.r), Row(bb.t)}; }
  // The cells a shape with box `bb` is filed in (its box grown by the margin).
  CellRange FiledCellsOf(cpBB bb) const {
    return CellsOf(cpBBNew(bb.l - margin_, bb.b - margin_, bb.r + margin_, bb.t + margin_));
  }
  // Whether every box that `bb` meets is filed in the cell of `bb`'s centre: `bb` reaches less
  // than the margin from its centre each way (with room to spare for rounding).
  bool FitsOneCell(cpBB bb, cpVect centre) const {
    const double reach = kMarginUse * margin_;
    return bb.r - centre.x <= reach && centre.x - bb.l <= reach && bb.t - centre.y <= reach &&
           centre.y - bb.b <= reach;
  }
  // A box that did not fit one cell: the grid is filed again for its reach if the margin can grow.
  void WidenMarginFor(cpBB bb, cpVect centre);
  // The margin for cells of side `cell`, from the largest reach seen.
  double MarginFor(double cell) const;
  static constexpr double kMarginUse = 0.999;  // of the margin a box may reach: room for rounding
  // Whether feature `a` comes before `b` in ForEachOverlapping's order for query box `bb`.
  bool VisitedBefore(const Feature& a, const Feature& b, const cpBB& bb) const {
    const int rowA = Row(cpfmax(a.bb.b, bb.b)), rowB = Row(cpfmax(b.bb.b, bb.b));
    if (rowA != rowB) return rowA < rowB;
    const int columnA = Column(cpfmax(a.bb.l, bb.l)), columnB = Column(cpfmax(b.bb.l, bb.l));
    if (columnA != columnB) return columnA < columnB;
    return a.order < b.order;
  }

  struct Member {
    cpShape* shape;
    std::uintptr_t id;
    CellRange filed;  // the cells that hold a copy of it (at least those its box needs)
  };
  DenseShapeList<Member> shapes_;
  // The grid: cell c holds features_[cellStart_[c] .. cellStart_[c + 1]).
  std::vector<std::uint32_t> cellStart_;
  std::vector<Feature> features_;
  // Scratch for a rebuild, kept so that a rebuild allocates nothing once warm.
  std::vector<std::uint32_t> cellOf_;
  std::vector<std::uint32_t> fillScratch_;
  std::vector<double> sizeScratch_;
  std::vector<const Feature*> metScratch_;  // ForEachMet's visits, to be put in order
  double originX_ = 0, originY_ = 0, inverseCell_ = 1;
  double margin_ = 0;  // how far beyond its box a shape is filed
  double widestReach_ = 0;  // the largest reach from its centre of a box ForEachMet was asked about
  int columns_ = 0, rows_ = 0;
  float thinnest_ = 0;
  bool dirty_ = true;
};

template <class Visit>
void StaticShapeGrid::ForEachOverlapping(cpBB bb, Visit&& visit) {
  if (dirty_) Rebuild();
  if (features_.empty()) return;
  const CellRange range = CellsOf(bb);
  for (int y = range.y0; y <= range.y1; ++y) {
    for (int x = range.x0; x <= range.x1; ++x) {
      const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + x;
      for (std::uint32_t i = cellStart_[cell], end = cellStart_[cell + 1]; i < end; ++i) {
        const Feature& feature = features_[i];
        if (!Meet(feature.bb, bb)) continue;
        // A pair sharing several cells is reported from the one cell holding the lower-left
        // corner of the two boxes' overlap.
        if (range.x0 != range.x1 || range.y0 != range.y1) {
          if (Column(cpfmax(feature.bb.l, bb.l)) != x || Row(cpfmax(feature.bb.b, bb.b)) != y) continue;
        }
        visit(feature);
      }
    }
  }
}

template <class Visit>
void StaticShapeGrid::ForEachMet(cpBB bb, Visit&& visit) {
  if (dirty_) Rebuild();
  if (features_.empty()) return;
  const cpVect centre = cpv((bb.l + bb.r) * 0.5, (bb.b + bb.t) * 0.5);
  if (!FitsOneCell(bb, centre)) {
    WidenMarginFor(bb, centre);
    ForEachOverlapping(bb, visit);
    return;
  }
  const std::size_t cell =
      static_cast<std::size_t>(Row(centre.y)) * static_cast<std::size_t>(columns_) + Column(centre.x);
  // Most balls meet nothing or one shape: the ordering below is for the few that meet more.
  const Feature* first = nullptr;
  std::vector<const Feature*>& met = metScratch_;
  met.clear();
  for (std::uint32_t i = cellStart_[cell], end = cellStart_[cell + 1]; i < end; ++i) {
    const Feature& feature = features_[i];
    if (!Meet(feature.bb, bb)) continue;
    if (!first) {
      first = &feature;
    } else {
      if (met.empty()) met.push_back(first);
      met.push_back(&feature);
    }
  }
  if (met.empty()) {
    if (first) visit(*first);
    return;
  }
  // Features of one cell are in shape order already: a stable insertion sort by cell keeps it.
  for (std::size_t i = 1; i < met.size(); ++i)
    for (std::size_t j = i; j > 0 && VisitedBefore(*met[j], *met[j - 1], bb); --j) std::swap(met[j], met[j - 1]);
  for (const Feature* feature : met) visit(*feature);
}

}  // namespace engine

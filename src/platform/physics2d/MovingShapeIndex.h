#pragma once

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics2d/DenseShapeList.h"

namespace engine {

class StaticShapeGrid;

// The shapes on bodies that move (dynamic and kinematic) for the space's broadphase. Each
// sub-step it reports to Chipmunk every pair whose boxes meet and whose filters let them touch,
// and no other:
//  - against the still shapes, through the StaticShapeGrid, skipping those its filter refuses;
//  - against each other only for shapes whose filter touches some other moving shape: shapes
//    are grouped by filter, and a group that touches no other group nor itself (balls on a layer
//    that skips itself) never enters the moving-moving search at all. The shapes that do are
//    binned for that sub-step into a hash of as many buckets as they need, so the cost follows
//    them, not the size of the scene.
// The boxes are Chipmunk's cached ones (it refreshes them before asking), so nothing is stored
// per shape but its place in the list and its group; the filter is read from the group, so a
// sub-step reads no more of a shape than its box. Whoever changes the filter of a shape in the
// index says so (FiltersChanged) before the next sub-step.
class MovingShapeIndex {
 public:
  explicit MovingShapeIndex(StaticShapeGrid& statics) : statics_(&statics) {}

  int Count() const { return static_cast<int>(members_.Size()); }
  bool Contains(std::uintptr_t id) const { return members_.Contains(id); }
  void Each(cpSpatialIndexIteratorFunc func, void* data);
  void Insert(cpShape* shape, std::uintptr_t id);
  void Remove(std::uintptr_t id);
  // Every pair to collide this sub-step, each once, moving-moving pairs first.
  void ReindexQuery(cpSpatialIndexQueryFunc func, void* data);
  void Query(void* object, cpBB bb, cpSpatialIndexQueryFunc func, void* data);
  void SegmentQuery(void* object, cpVect a, cpVect b, cpFloat tExit, cpSpatialIndexSegmentQueryFunc func,
                    void* data);

  // Some shapes' filters changed: the shapes are regrouped before the next search.
  void FiltersChanged() { filtersChanged_ = true; }
  // Regroups the shapes by their filters as they are now.
  void Regroup();
  // Brings the groups up to date: a regroup after FiltersChanged, else what shapes entering and
  // leaving changed (only the groups' counts: no pass over the shapes).
  void Settle();
  // Whether a shape of this index with `filter` may touch another moving shape, as of the last
  // Settle or Regroup.
  bool MeetsOtherMovingShapes(cpShapeFilter filter) const;

 private:
  struct Member {
    cpShape* shape;
    std::uintptr_t id;
    std::uint32_t group;  // index in groups_
  };
  struct FilterGroup {
    cpShapeFilter filter;
    std::uint32_t count;
    bool meetsMoving;  // touches a shape of some group (its own included) other than itself
  };
  // A mover in one cell of the moving-moving hash.
  struct Binned {
    std::uint32_t mover;
    std::int32_t x, y;
  };
  struct Mover {
    cpBB bb;
    cpShape* shape;
    std::uint32_t group;
  };

  std::uint32_t GroupFor(cpShapeFilter filter);
  // Which groups touch which, from their filters and counts.
  void WorkOutTouches();
  void CountIn(std::uint32_t group, int delta);
  void FindMovingPairs(cpSpatialIndexQueryFunc func, void* data);
  void BinMovers();
  std::int32_t Cell(double coordinate) const;
  std::size_t Bucket(std::int32_t x, std::int32_t y) const;

  StaticShapeGrid* statics_;
  DenseShapeList<Member> members_;
  std::vector<FilterGroup> groups_;
  std::vector<std::uint8_t> groupsTouch_;  // groups_.size() squared
  // The moving-moving search of one sub-step (kept to allocate nothing once warm).
  std::vector<Mover> movers_;
  std::vector<Binned> binned_;
  std::vector<std::uint32_t> bucketStart_;
  std::vector<std::uint32_t> bucketOf_;
  std::vector<Binned> sorted_;
  std::vector<std::uint32_t> next_;
  double inverseCell_ = 1;
  std::size_t bucketMask_ = 0;
  bool filtersChanged_ = true;
  bool touchesStale_ = true;  // a group's count crossed 0, 1 or 2 since WorkOutTouches
  bool anyMeetsMoving_ = true;  // some group's meetsMoving, as of WorkOutTouches
};

}  // namespace engine

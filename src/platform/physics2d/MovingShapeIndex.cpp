/*
 * Broadphase index for moving shapes. Members sit in a dense list, and their distinct filters form
 * groups, so whether two movers may touch is one table lookup. Inserting and removing adjust the
 * group counts and at most mark that table stale; ReindexQuery brings it up to date before
 * anything reads it. It then reports pairs of moving shapes through a hashed grid built anew for
 * the pass, and after that the static features each member's box meets.
 */
#include "platform/physics2d/MovingShapeIndex.h"

#include <algorithm>
#include <chipmunk/chipmunk_private.h>
#include <cmath>

#include "platform/physics2d/StaticShapeGrid.h"

namespace engine {

namespace {

// Filters kept before the groups are started afresh (each layer has one or two).
constexpr std::size_t kMostGroups = 256;
// Leaves room below the 32-bit limit, so neither the cast in Cell nor the ++ in the loops over
// cells can overflow.
constexpr double kCellLimit = 1 << 30;

bool SameFilter(cpShapeFilter a, cpShapeFilter b) {
  return a.group == b.group && a.categories == b.categories && a.mask == b.mask;
}

}  // namespace

void MovingShapeIndex::Each(cpSpatialIndexIteratorFunc func, void* data) {
  for (const Member& member : members_) func(member.shape, data);
}

void MovingShapeIndex::Insert(cpShape* shape, std::uintptr_t id) {
  const std::uint32_t group = GroupFor(shape->filter);
  members_.Add({shape, id, group});
  CountIn(group, +1);
}

void MovingShapeIndex::Remove(std::uintptr_t id) {
  const Member* member = members_.Find(id);
  if (!member) return;
  // Done before the removal, which moves the last member into this slot and so changes what
  // `member` points to.
  CountIn(member->group, -1);
  members_.Remove(id);
}

// Going from 3 to 2 leaves the table valid, as the smaller count is 2; going from 2 to 1 marks it
// stale, because the last shape has no partner left in its own group.
void MovingShapeIndex::CountIn(std::uint32_t group, int delta) {
  FilterGroup& counted = groups_[group];
  const std::uint32_t before = counted.count;
  counted.count = delta > 0 ? before + 1 : before - 1;
  // Whether a group touches another, or itself, changes only when its count passes 0, 1 or 2.
  if (std::min(before, counted.count) < 2) touchesStale_ = true;
}

void MovingShapeIndex::Query(void* object, cpBB bb, cpSpatialIndexQueryFunc func, void* data) {
  // Point and box queries come from game code now and then: a pass over the boxes is enough.
  for (const Member& member : members_)
    if (cpBBIntersects(member.shape->bb, bb)) func(object, member.shape, 0, data);
}

void MovingShapeIndex::SegmentQuery(void* object, cpVect a, cpVect b, cpFloat tExit,
                                    cpSpatialIndexSegmentQueryFunc func, void* data) {
  // Each hit shortens the segment: after a hit at 0.4, a box entered only at 0.6 is skipped
  // without calling func.
  for (const Member& member : members_)
    if (cpBBSegmentQuery(member.shape->bb, a, b) <= tExit) tExit = cpfmin(tExit, func(object, member.shape, data));
}

std::uint32_t MovingShapeIndex::GroupFor(cpShapeFilter filter) {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (SameFilter(groups_[i].filter, filter)) return static_cast<std::uint32_t>(i);
  // New groups go at the end, so the group indices that members already hold stay valid.
  groups_.push_back({filter, 0, true});
  return static_cast<std::uint32_t>(groups_.size() - 1);
}

void MovingShapeIndex::Regroup() {
  // Members still hold their old indices after this. The loop below checks the range before it
  // compares filters, and looks up a new group where either test fails.
  if (groups_.size() > kMostGroups) groups_.clear();
  for (FilterGroup& group : groups_) group.count = 0;
  for (Member& member : members_) {
    const cpShapeFilter filter = member.shape->filter;
    if (member.group >= groups_.size() || !SameFilter(groups_[member.group].filter, filter))
      member.group = GroupFor(filter);
    ++groups_[member.group].count;
  }
  filtersChanged_ = false;
  WorkOutTouches();
}

void MovingShapeIndex::Settle() {
  // Shapes entering with ever new filters add groups: past the limit they are started afresh.
  if (filtersChanged_ || groups_.size() > kMostGroups) {
    // Regroup works out the touches itself, so a stale table needs no second pass.
    Regroup();
  } else if (touchesStale_) {
    WorkOutTouches();
  }
}

// Fills a square table, one row per group, that FindMovingPairs reads as row * count + column.
// Empty groups keep a row of zeros.
void MovingShapeIndex::WorkOutTouches() {
  touchesStale_ = false;
  const std::size_t count = groups_.size();
  groupsTouch_.assign(count * count, 0);
  anyMeetsMoving_ = false;
  for (std::size_t i = 0; i < count; ++i) {
    FilterGroup& group = groups_[i];
    group.meetsMoving = false;
    if (group.count == 0) continue;
    for (std::size_t j = 0; j < count; ++j) {
      const FilterGroup& other = groups_[j];
      // A shape is no partner for itself, so a group meets its own kind only with two or more
      // members.
      const bool present = i == j ? other.count >= 2 : other.count >= 1;
      const bool touch = present && !cpShapeFilterReject(group.filter, other.filter);
      groupsTouch_[i * count + j] = touch;
      group.meetsMoving = group.meetsMoving || touch;
    }
    anyMeetsMoving_ = anyMeetsMoving_ || group.meetsMoving;
  }
}

bool MovingShapeIndex::MeetsOtherMovingShapes(cpShapeFilter filter) const {
  for (const FilterGroup& group : groups_)
    if (group.count > 0 && SameFilter(group.filter, filter)) return group.meetsMoving;
  return true;  // not grouped yet: assume the worst
}

void MovingShapeIndex::ReindexQuery(cpSpatialIndexQueryFunc func, void* data) {
  // Must come first: the pair search uses the members' group indices and the table, and the loop
  // below reads filters from the groups instead of from the shapes.
  Settle();
  FindMovingPairs(func, data);
  for (const Member& member : members_) {
    cpShape* shape = member.shape;
    const cpShapeFilter filter = groups_[member.group].filter;
    statics_->ForEachMet(shape->bb, [&](const StaticShapeGrid::Feature& feature) {
      if (!cpShapeFilterReject(filter, feature.shape->filter)) func(shape, feature.shape, 0, data);
    });
  }
}

std::int32_t MovingShapeIndex::Cell(double coordinate) const {
  // Rounding down keeps cells equally wide across zero: -0.5 falls in cell -1, where a plain cast
  // would give 0. Coordinates beyond the limit share the outermost cell.
  return static_cast<std::int32_t>(std::clamp(std::floor(coordinate * inverseCell_), -kCellLimit, kCellLimit));
}

// Different cells can land in one bucket, so readers must compare x and y as well. The mask works
// because the bucket count is a power of two.
std::size_t MovingShapeIndex::Bucket(std::int32_t x, std::int32_t y) const {
  const auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  return (static_cast<std::size_t>(h) * 0x9E3779B1u >> 8) & bucketMask_;
}

void MovingShapeIndex::BinMovers() {
  double sizes = 0;
  for (const Mover& mover : movers_) sizes += std::max(mover.bb.r - mover.bb.l, mover.bb.t - mover.bb.b);
  // A cell is as wide as the average of the boxes' longer sides: 1 and 3 give cells of 2. The
  // lower bound avoids dividing by zero when all boxes are points. There must be at least one
  // mover, which the caller ensures.
  inverseCell_ = 1 / std::max(sizes / static_cast<double>(movers_.size()), 1e-6);
  binned_.clear();
  for (std::uint32_t i = 0; i < movers_.size(); ++i) {
    const cpBB bb = movers_[i].bb;
    for (std::int32_t y = Cell(bb.b), y1 = Cell(bb.t); y <= y1; ++y)
      for (std::int32_t x = Cell(bb.l), x1 = Cell(bb.r); x <= x1; ++x) binned_.push_back({i, x, y});
  }
  // At least two buckets per entry: 100 entries need 200, so 64 doubles to 256.
  std::size_t buckets = 64;
  while (buckets < 2 * binned_.size()) buckets *= 2;
  bucketMask_ = buckets - 1;
  // Counting sort of the binned entries by bucket; only this many buckets are ever cleared.
  bucketStart_.assign(buckets + 1, 0);
  bucketOf_.resize(binned_.size());
  for (std::size_t i = 0; i < binned_.size(); ++i) {
    bucketOf_[i] = static_cast<std::uint32_t>(Bucket(binned_[i].x, binned_[i].y));
    // Counted one place further on, so that the running sum turns counts into starts: counts 2, 0,
    // 3 become 0, 2, 2, 5, and bucket 2 owns entries 2 to 4.
    ++bucketStart_[bucketOf_[i] + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(binned_.size());
  // Writing advances these positions, while bucketStart_ must keep the starts for the search.
  next_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  for (std::size_t i = 0; i < binned_.size(); ++i) sorted_[next_[bucketOf_[i]]++] = binned_[i];
  binned_.swap(sorted_);
}

void MovingShapeIndex::FindMovingPairs(cpSpatialIndexQueryFunc func, void* data) {
  // Emptied before the early return, so no shapes of an earlier pass stay in the list.
  movers_.clear();
  // Balls on a layer that skips itself: no shape has a moving partner, and no pass is needed.
  if (!anyMeetsMoving_) return;
  for (const Member& member : members_)
    if (groups_[member.group].meetsMoving) movers_.push_back({member.shape->bb, member.shape, member.group});
  if (movers_.size() < 2) return;
  BinMovers();
  const std::size_t groupCount = groups_.size();
  for (std::uint32_t a = 0; a < movers_.size(); ++a) {
    const Mover& first = movers_[a];
    for (std::int32_t y = Cell(first.bb.b), y1 = Cell(first.bb.t); y <= y1; ++y) {
      for (std::int32_t x = Cell(first.bb.l), x1 = Cell(first.bb.r); x <= x1; ++x) {
        const std::size_t bucket = Bucket(x, y);
        for (std::uint32_t i = bucketStart_[bucket], end = bucketStart_[bucket + 1]; i < end; ++i) {
          const Binned& entry = binned_[i];
          // Looking only at higher indices meets each pair from one side and skips the mover
          // itself; the cell test drops entries of other cells that share the bucket.
          if (entry.mover <= a || entry.x != x || entry.y != y) continue;
          const Mover& second = movers_[entry.mover];
          if (!groupsTouch_[first.group * groupCount + second.group]) continue;
          if (first.shape->body == second.shape->body || !cpBBIntersects(first.bb, second.bb)) continue;
          // Reported from the one cell holding the lower-left corner of the overlap.
          if (Cell(cpfmax(first.bb.l, second.bb.l)) != x || Cell(cpfmax(first.bb.b, second.bb.b)) != y) continue;
          // With cells of 2, boxes spanning 1 to 5 and 3 to 7 along x share cells 1 and 2. Their
          // overlap starts at 3, so only cell 1 gets here and the pair is reported once.
          func(first.shape, second.shape, 0, data);
        }
      }
    }
  }
}

}  // namespace engine

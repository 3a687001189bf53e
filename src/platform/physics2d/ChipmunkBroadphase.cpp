/*
 * Replaces the two spatial indices of a Chipmunk space with our own, one for still shapes and one
 * for moving ones. Chipmunk calls through a table of C functions; each entry recovers our object
 * from the header it is passed and forwards the call. Install builds both indices, moves the
 * shapes already in the space across, frees the old indices and puts the new ones in their place.
 */
#include "platform/physics2d/ChipmunkBroadphase.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/physics2d/MovingShapeIndex.h"
#include "platform/physics2d/StaticShapeGrid.h"

namespace engine {

namespace {

// What Chipmunk holds: its index header first, then our object. Chipmunk frees the header with
// free() after calling destroy, so it comes from calloc.
template <class Index>
struct Handle {
  cpSpatialIndex header;
  Index* index;
};

// The cast holds because the header is the first member of Handle, and only for a header that Wrap
// made with the same Index type.
template <class Index>
Index& Of(cpSpatialIndex* header) {
  return *reinterpret_cast<Handle<Index>*>(header)->index;
}

// Returns the box stored in the shape without recomputing it, so it is as fresh as the shape's
// last update.
cpBB BoxOf(void* shape) { return static_cast<cpShape*>(shape)->bb; }

// The operations both indices share, for Chipmunk's function table.
template <class Index>
struct Common {
  static void Destroy(cpSpatialIndex* header) { delete &Of<Index>(header); }
  static int Count(cpSpatialIndex* header) { return Of<Index>(header).Count(); }
  static void Each(cpSpatialIndex* header, cpSpatialIndexIteratorFunc func, void* data) {
    Of<Index>(header).Each(func, data);
  }
  // Lookups and removals go by the hash id alone; the object pointer is ignored.
  static cpBool Contains(cpSpatialIndex* header, void*, cpHashValue id) { return Of<Index>(header).Contains(id); }
  static void Insert(cpSpatialIndex* header, void* object, cpHashValue id) {
    Of<Index>(header).Insert(static_cast<cpShape*>(object), id);
  }
  static void Remove(cpSpatialIndex* header, void*, cpHashValue id) { Of<Index>(header).Remove(id); }
  static void Query(cpSpatialIndex* header, void* object, cpBB bb, cpSpatialIndexQueryFunc func, void* data) {
    Of<Index>(header).Query(object, bb, func, data);
  }
  static void SegmentQuery(cpSpatialIndex* header, void* object, cpVect a, cpVect b, cpFloat tExit,
                           cpSpatialIndexSegmentQueryFunc func, void* data) {
    Of<Index>(header).SegmentQuery(object, a, b, tExit, func, data);
  }
};

using StaticOps = Common<StaticShapeGrid>;
using MovingOps = Common<MovingShapeIndex>;

// Entries are matched by position to the members of cpSpatialIndexClass. Insert, Remove and the
// re-index of one shape share a signature, so swapping them would still compile. Handles keep a
// pointer to this table, so it must outlive them.
cpSpatialIndexClass staticClass = {
    StaticOps::Destroy, StaticOps::Count, StaticOps::Each, StaticOps::Contains, StaticOps::Insert,
    StaticOps::Remove,
    [](cpSpatialIndex* header) { Of<StaticShapeGrid>(header).Moved(); },
    // Chipmunk re-indexes a moved body's shapes in both indices: only ours here count.
    [](cpSpatialIndex* header, void*, cpHashValue id) { Of<StaticShapeGrid>(header).ShapeMoved(id); },
    // Chipmunk never asks a static index for its pairs; it has none among its own shapes.
    [](cpSpatialIndex*, cpSpatialIndexQueryFunc, void*) {},
    StaticOps::Query, StaticOps::SegmentQuery};

cpSpatialIndexClass movingClass = {
    MovingOps::Destroy, MovingOps::Count, MovingOps::Each, MovingOps::Contains, MovingOps::Insert,
    MovingOps::Remove,
    // Boxes are read from the shapes whenever they are needed: nothing to re-index.
    [](cpSpatialIndex*) {}, [](cpSpatialIndex*, void*, cpHashValue) {},
    [](cpSpatialIndex* header, cpSpatialIndexQueryFunc func, void* data) {
      // This is where a step collects its candidate pairs: Chipmunk calls it on the dynamic index,
      // and func receives them.
      Of<MovingShapeIndex>(header).ReindexQuery(func, data);
    },
    MovingOps::Query, MovingOps::SegmentQuery};

template <class Index>
cpSpatialIndex* Wrap(Index* index, cpSpatialIndexClass* klass, cpSpatialIndex* staticIndex) {
  auto* handle = static_cast<Handle<Index>*>(std::calloc(1, sizeof(Handle<Index>)));
  if (!handle) throw std::bad_alloc();
  handle->index = index;
  handle->header.klass = klass;
  handle->header.bbfunc = BoxOf;
  handle->header.staticIndex = staticIndex;
  // The link goes both ways: the moving index knows its static partner, and the partner is told of
  // the moving one.
  if (staticIndex) staticIndex->dynamicIndex = &handle->header;
  return &handle->header;
}

// Callback for cpSpatialIndexEach. It inserts under the shape's own hashid, the key Chipmunk later
// uses to find or remove that shape. Going through the class table lets it serve both indices.
void MoveInto(void* shape, void* index) {
  cpSpatialIndex* into = static_cast<cpSpatialIndex*>(index);
  into->klass->insert(into, shape, static_cast<cpShape*>(shape)->hashid);
}

}  // namespace

// The static side comes first, because the moving index is built on the grid and its header is
// linked to the static header.
ChipmunkBroadphase ChipmunkBroadphase::Install(cpSpace* space) {
  auto* statics = new StaticShapeGrid();
  auto* movers = new MovingShapeIndex(*statics);
  cpSpatialIndex* staticIndex = Wrap(statics, &staticClass, nullptr);
  cpSpatialIndex* movingIndex = Wrap(movers, &movingClass, staticIndex);
  cpSpatialIndexEach(space->staticShapes, MoveInto, staticIndex);
  cpSpatialIndexEach(space->dynamicShapes, MoveInto, movingIndex);
  // Only now may the old indices go: the loops above read the shapes out of them. Freeing an index
  // leaves the shapes themselves alone.
  cpSpatialIndexFree(space->staticShapes);
  cpSpatialIndexFree(space->dynamicShapes);
  space->staticShapes = staticIndex;
  space->dynamicShapes = movingIndex;
  return ChipmunkBroadphase(*statics, *movers);
}

}  // namespace engine

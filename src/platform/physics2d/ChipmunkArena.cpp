/*
 * Hands out zeroed, fixed-size slots for Chipmunk bodies and shapes and takes them back for reuse.
 * There is one pool for bodies and one for each shape kind, created at first use. Making an object
 * takes a slot and runs Chipmunk's init on it; freeing runs Chipmunk's destroy first and then
 * returns the slot. The object sits at the start of its slot, so its pointer is also the slot's
 * address.
 */
#include "platform/physics2d/ChipmunkArena.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace {

// Equal slots in chunks of 256; a freed slot is handed out again before the chunk grows.
class SlotPool {
 public:
  // Rounds up to a multiple of 16 so that neighbouring slots keep that alignment: 100 becomes 115
  // / 16 * 16 = 112.
  explicit SlotPool(std::size_t slotSize) : slotSize_((slotSize + 15) / 16 * 16) {}

  void* Take() {
    void* slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (chunks_.empty() || used_ == kSlotsPerChunk) {
        chunks_.push_back(std::make_unique<std::byte[]>(slotSize_ * kSlotsPerChunk));
        used_ = 0;
      }
      slot = chunks_.back().get() + slotSize_ * used_++;
    }
    std::memset(slot, 0, slotSize_);  // as Chipmunk's own calloc would give it
    return slot;
  }
  // A slot goes back once, to the pool it came from; given twice, it would be handed to two
  // owners. Its old bytes stay until Take clears them.
  void Give(void* slot) { free_.push_back(slot); }

 private:
  static constexpr std::size_t kSlotsPerChunk = 256;
  std::size_t slotSize_;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::vector<void*> free_;
  // Slots handed out from the last chunk only; the earlier chunks are full.
  std::size_t used_ = 0;
};

// Where a body's tuning sits in its slot.
constexpr std::size_t kTuningOffset = (sizeof(cpBody) + alignof(ChipmunkArena::BodyTuning) - 1) /
                                      alignof(ChipmunkArena::BodyTuning) * alignof(ChipmunkArena::BodyTuning);

SlotPool& Bodies() {
  static SlotPool pool(kTuningOffset + sizeof(ChipmunkArena::BodyTuning));
  return pool;
}

SlotPool& Shapes(ShapeKind2D kind) {
  static SlotPool circles(sizeof(cpCircleShape));
  static SlotPool segments(sizeof(cpSegmentShape));
  static SlotPool polygons(sizeof(cpPolyShape));
  switch (kind) {
    case ShapeKind2D::Circle:
      return circles;
    case ShapeKind2D::Segment:
      return segments;
    case ShapeKind2D::Polygon:
      break;
  }
  return polygons;
}

}  // namespace

cpBody* ChipmunkArena::NewBody(double mass, double moment) {
  void* slot = Bodies().Take();
  // Zeroed memory is not a valid default here: gravityScale must start at 1, so the tuning is
  // constructed in place.
  new (static_cast<std::byte*>(slot) + kTuningOffset) BodyTuning();
  return cpBodyInit(static_cast<cpBody*>(slot), mass, moment);
}

ChipmunkArena::BodyTuning& ChipmunkArena::TuningOf(cpBody* body) {
  return *std::launder(reinterpret_cast<BodyTuning*>(reinterpret_cast<std::byte*>(body) + kTuningOffset));
}

void ChipmunkArena::FreeBody(cpBody* body) {
  cpBodyDestroy(body);
  Bodies().Give(body);
}

cpShape* ChipmunkArena::NewShape(ShapeKind2D kind) {
  void* slot = Shapes(kind).Take();
  switch (kind) {
    case ShapeKind2D::Circle:
      return &cpCircleShapeInit(static_cast<cpCircleShape*>(slot), nullptr, 1, cpvzero)->shape;
    case ShapeKind2D::Segment:
      return &cpSegmentShapeInit(static_cast<cpSegmentShape*>(slot), nullptr, cpvzero, cpv(1, 0), 0)->shape;
    case ShapeKind2D::Polygon:
      break;
  }
  return &cpBoxShapeInit(static_cast<cpPolyShape*>(slot), nullptr, 1, 1, 0)->shape;
}

// The kind must be the one given to NewShape, since it alone selects the pool, and the pools'
// slots differ in size.
void ChipmunkArena::FreeShape(cpShape* shape, ShapeKind2D kind) {
  cpShapeDestroy(shape);  // a polygon of many corners frees its own corner storage here
  Shapes(kind).Give(shape);
}

}  // namespace engine

/*
 * Hands out table slots, reusing freed ones with their generation kept, so an old Ref cannot match
 * the new occupant.
 */
#include "platform/core/EngineObject.h"

namespace engine {

EngineObject::EngineObject() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  if (free.empty()) {
    slot_ = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
  } else {
    slot_ = free.back();
    free.pop_back();
  }
  slots[slot_].object = this;
}

EngineObject::~EngineObject() {
  MarkDead();
  Slots()[slot_].object = nullptr;
  FreeSlots().push_back(slot_);
}

void EngineObject::MarkDead() {
  // Repeat calls, the destructor's included, leave the generation alone.
  if (!alive_) return;
  alive_ = false;
  ++Slots()[slot_].generation;
}

}  // namespace engine

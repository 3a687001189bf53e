#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics2d/ShapeSlotMap.h"

namespace engine {

// The shapes of one broadphase index side by side, each found again by the id Chipmunk gave it
// (a Member has at least `shape` and `id`). Removal moves the last member into the hole.
template <class Member>
class DenseShapeList {
 public:
  std::size_t Size() const { return members_.size(); }
  bool Empty() const { return members_.empty(); }
  bool Contains(std::uintptr_t id) const { return slots_.Find(id) != ShapeSlotMap::kMissing; }
  const Member* Find(std::uintptr_t id) const {
    const std::uint32_t slot = slots_.Find(id);
    return slot == ShapeSlotMap::kMissing ? nullptr : &members_[slot];
  }
  Member* Find(std::uintptr_t id) {
    const std::uint32_t slot = slots_.Find(id);
    return slot == ShapeSlotMap::kMissing ? nullptr : &members_[slot];
  }
  void Add(const Member& member) {
    slots_.Set(member.id, static_cast<std::uint32_t>(members_.size()));
    members_.push_back(member);
  }
  // False when `id` is not here.
  bool Remove(std::uintptr_t id) {
    const std::uint32_t slot = slots_.Find(id);
    if (slot == ShapeSlotMap::kMissing) return false;
    slots_.Erase(id);
    if (slot + 1 != members_.size()) {
      members_[slot] = members_.back();
      slots_.Set(members_[slot].id, slot);
    }
    members_.pop_back();
    return true;
  }
  Member& operator[](std::size_t i) { return members_[i]; }
  const Member& operator[](std::size_t i) const { return members_[i]; }
  auto begin() { return members_.begin(); }
  auto end() { return members_.end(); }
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }

 private:
  std::vector<Member> members_;
  ShapeSlotMap slots_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Where each shape sits in a broadphase's dense list, by the id Chipmunk gives the shape when it
// enters the space. Open addressing with linear probing and back-shift deletion: no allocation
// once the table has grown to the largest count seen, so taking balls out and putting them back
// allocates nothing.
class ShapeSlotMap {
 public:
  static constexpr std::uint32_t kMissing = UINT32_MAX;

  std::uint32_t Find(std::uintptr_t id) const;
  // Adds or replaces the slot of `id`.
  void Set(std::uintptr_t id, std::uint32_t slot);
  void Erase(std::uintptr_t id);
  std::size_t Size() const { return size_; }

 private:
  struct Cell {
    std::uintptr_t id;
    std::uint32_t slot;  // kMissing when the cell is free
  };
  std::size_t Home(std::uintptr_t id) const;
  void Grow();

  std::vector<Cell> cells_;
  std::size_t size_ = 0;
};

}  // namespace engine

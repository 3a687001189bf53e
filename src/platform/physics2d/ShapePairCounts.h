#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// How many shape pairs touch between two colliders made of several shapes, by the two colliders'
// creation indices. Chipmunk reports begin and end per pair of shapes; the contact journal counts
// them here so that each pair of colliders enters once and exits once. Open addressing with
// linear probing and back-shift deletion: each count is found in a few probes however many pairs
// touch at once (balls lying along a wall of many segments), and nothing is allocated once the
// table has grown to the most pairs seen.
class ShapePairCounts {
 public:
  // Adds `delta` to the count of the pair (low, high) and returns the new count; a pair whose
  // count falls to 0 or below is dropped (and reads 0 from then on).
  int Add(std::uint64_t low, std::uint64_t high, int delta);
  int CountOf(std::uint64_t low, std::uint64_t high) const;
  std::size_t Size() const { return size_; }

 private:
  struct Cell {
    std::uint64_t low, high;
    int count;  // 0 when the cell is free
  };
  std::size_t Home(std::uint64_t low, std::uint64_t high) const;
  std::size_t Find(std::uint64_t low, std::uint64_t high) const;  // the cell, or a free one
  void Erase(std::size_t cell);
  void Grow();

  std::vector<Cell> cells_;
  std::size_t size_ = 0;
};

}  // namespace engine

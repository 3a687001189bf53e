/*
 * Hashes an ordered pair of keys into a power-of-two table in which a count of 0 marks a free
 * cell. Add grows the table before probing, so Find has a free cell to stop at; CountOf has to
 * rule out the unallocated table itself. Since Find stops at the first free cell, Erase must close
 * the gap it makes.
 */
#include "platform/physics2d/ShapePairCounts.h"

#include <utility>

namespace engine {

std::size_t ShapePairCounts::Home(std::uint64_t low, std::uint64_t high) const {
  const std::uint64_t mixed = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(mixed >> 32) & (cells_.size() - 1);
}

std::size_t ShapePairCounts::Find(std::uint64_t low, std::uint64_t high) const {
  const std::size_t mask = cells_.size() - 1;
  std::size_t i = Home(low, high);
  while (cells_[i].count != 0 && (cells_[i].low != low || cells_[i].high != high)) i = (i + 1) & mask;
  return i;
}

int ShapePairCounts::CountOf(std::uint64_t low, std::uint64_t high) const {
  if (cells_.empty()) return 0;
  return cells_[Find(low, high)].count;
}

int ShapePairCounts::Add(std::uint64_t low, std::uint64_t high, int delta) {
  // With 16 cells the ninth pair grows the table, as 9 * 2 > 16. This comes before Find because
  // growing moves the cells.
  if ((size_ + 1) * 2 > cells_.size()) Grow();  // at most half full: probes stay short
  const std::size_t i = Find(low, high);
  Cell& cell = cells_[i];
  const int count = cell.count + delta;
  if (cell.count == 0) {
    if (count <= 0) return 0;
    cell = {low, high, count};
    ++size_;
    return count;
  }
  if (count <= 0) {
    Erase(i);
    return 0;
  }
  cell.count = count;
  return count;
}

void ShapePairCounts::Erase(std::size_t hole) {
  const std::size_t mask = cells_.size() - 1;
  // Pull later members of the probe run back into the hole so that every lookup still finds them.
  for (std::size_t next = (hole + 1) & mask; cells_[next].count != 0; next = (next + 1) & mask) {
    const std::size_t home = Home(cells_[next].low, cells_[next].high);
    // A cell may move only if the hole lies on its path from home. With hole 14 and next wrapped
    // to 1, home 13 moves but home 15 stays.
    const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (movable) {
      cells_[hole] = cells_[next];
      hole = next;
    }
  }
  cells_[hole].count = 0;
  --size_;
}

void ShapePairCounts::Grow() {
  std::vector<Cell> old = std::move(cells_);
  // Sizes stay powers of two, which the masks in Home and Find need.
  cells_.assign(old.empty() ? 16 : old.size() * 2, Cell{0, 0, 0});
  size_ = 0;
  for (const Cell& cell : old) {
    if (cell.count == 0) continue;
    cells_[Find(cell.low, cell.high)] = cell;
    ++size_;
  }
}

}  // namespace engine

#include "platform/physics2d/ShapeSlotMap.h"

namespace engine {

std::size_t ShapeSlotMap::Home(std::uintptr_t id) const {
  // Chipmunk counts its ids up from 0: a multiplicative spread keeps runs of them apart.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) &
         (cells_.size() - 1);
}

std::uint32_t ShapeSlotMap::Find(std::uintptr_t id) const {
  if (cells_.empty()) return kMissing;
  for (std::size_t i = Home(id);; i = (i + 1) & (cells_.size() - 1)) {
    const Cell& cell = cells_[i];
    if (cell.slot == kMissing) return kMissing;
    if (cell.id == id) return cell.slot;
  }
}

void ShapeSlotMap::Set(std::uintptr_t id, std::uint32_t slot) {
  if ((size_ + 1) * 2 > cells_.size()) Grow();  // at most half full: probes stay short
  for (std::size_t i = Home(id);; i = (i + 1) & (cells_.size() - 1)) {
    Cell& cell = cells_[i];
    if (cell.slot == kMissing) {
      cell = {id, slot};
      ++size_;
      return;
    }
    if (cell.id == id) {
      cell.slot = slot;
      return;
    }
  }
}

void ShapeSlotMap::Erase(std::uintptr_t id) {
  if (cells_.empty()) return;
  const std::size_t mask = cells_.size() - 1;
  std::size_t hole = Home(id);
  while (cells_[hole].slot != kMissing && cells_[hole].id != id) hole = (hole + 1) & mask;
  if (cells_[hole].slot == kMissing) return;
  // Pull later members of the probe run back into the hole so that every lookup still finds them.
  for (std::size_t next = (hole + 1) & mask; cells_[next].slot != kMissing; next = (next + 1) & mask) {
    const std::size_t home = Home(cells_[next].id);
    const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (movable) {
      cells_[hole] = cells_[next];
      hole = next;
    }
  }
  cells_[hole].slot = kMissing;
  --size_;
}

void ShapeSlotMap::Grow() {
  std::vector<Cell> old = std::move(cells_);
  cells_.assign(old.empty() ? 64 : old.size() * 2, Cell{0, kMissing});
  size_ = 0;
  for (const Cell& cell : old)
    if (cell.slot != kMissing) Set(cell.id, cell.slot);
}

}  // namespace engine

#pragma once

#include <limits>

#include "game/economy/UpgradePaths.h"

// One upgrade path's price record, edited in the scene. Its level is not held here: it lives
// in the preference store under the path's name (default 1), read and written on every access.
struct PachinkoUpgrade {
  DefaultNamespace::UpgradePaths path = DefaultNamespace::UpgradePaths::Board;
  float cost = 0;  // derived from the level; recomputed at start and after each purchase
  float startingValue = 0;
  float multiplier = 1;

  // Files may still carry a cost; it is derived, so the value read is dropped.
  float authoredCost() const { return cost; }
  void ignoreAuthoredCost(float) {}

  // The stored level, checked: below 1, or above `maxLevel` (the board count for Board), it
  // reads as the nearest end, with a warning naming the key.
  int level(int maxLevel = std::numeric_limits<int>::max()) const;
  void setLevel(int value) const;
  // startingValue x multiplier^(level - 1), in single precision.
  float CostAtLevel(int atLevel) const;
};

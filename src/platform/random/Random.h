#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"

namespace engine {

// The engine's one random generator (xoshiro128**, seedable, the same sequence on every
// machine for the same seed). Main thread only.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // An int from `minInclusive` up to but not including `maxExclusive`; `minInclusive` when the
  // range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float from `min` to `max`, both included.
  static float Range(float min, float max);
  // A float from 0 to 1, both included.
  static float Value();
  // A rotation drawn uniformly from all rotations.
  static Quaternion Rotation();

 private:
  static std::uint32_t Next();
  static inline std::uint32_t state_[4] = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x3c6ef372u};
};

}  // namespace engine

/*
 * Draws all values from one shared 128-bit state: Seed fills it, Next advances it, and the other
 * calls scale Next's 32 bits. An int Range with an empty span draws nothing, the other scalar
 * calls draw once and Rotation draws three times, so adding or reordering calls changes everything
 * that follows.
 */
#include "platform/random/Random.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// k must be from 1 to 31, since 0 would shift right by 32, which is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x as well as returning a mixed word, so Seed's two calls give different halves.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state_[0] = static_cast<std::uint32_t>(a);
  state_[1] = static_cast<std::uint32_t>(a >> 32);
  state_[2] = static_cast<std::uint32_t>(b);
  state_[3] = static_cast<std::uint32_t>(b >> 32);
  // All zeros is the one state Next cannot leave: its xors and rotations would keep it zero and
  // each draw would be 0.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::Next() {
  const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting because the span can reach 4294967295, too large for int. With a
  // span of 6, a draw of 2147483648 gives offset 3.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span with a bias below 2^-32 per value.
  const std::uint64_t offset = (static_cast<std::uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(offset));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float Random::Value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float min, float max) {
  const float t = Value();
  const float value = min + (max - min) * t;
  // Rounding must not step past either end of the closed range.
  if (min <= max) return value < min ? min : (value > max ? max : value);
  // Here min lies above max, so the clamp works with the ends swapped.
  return value > min ? min : (value < max ? max : value);
}

Quaternion Random::Rotation() {
  // Shoemake's method: three uniform numbers give a uniform unit quaternion.
  const double u1 = Next() / 4294967296.0;
  const double u2 = Next() / 4294967296.0 * 2 * std::numbers::pi;
  const double u3 = Next() / 4294967296.0 * 2 * std::numbers::pi;
  // u1 stays below 1, so both roots are real, and their squares add up to 1, which gives the
  // result unit length up to rounding.
  const double a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quaternion{static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                    static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))};
}

}  // namespace engine

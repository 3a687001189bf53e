#pragma once

#include <cstdint>

// Kinds of timed bonus, stored as a 32-bit int.
enum class BonusTypes : std::int32_t {
  DoublePoint = 0,  // catchers pay double
  FreeBalls = 1,    // taps drop free bonus balls
};

#pragma once

#include <cstdint>
#include <string_view>

// Kinds of timed bonus, stored as a 32-bit int.
enum class BonusTypes : std::int32_t {
  DoublePoint = 0,  // catchers pay double
  FreeBalls = 1,    // taps drop free bonus balls
};

// Every kind, in the order of their numbers.
inline constexpr BonusTypes kBonusKinds[] = {BonusTypes::DoublePoint, BonusTypes::FreeBalls};

// The member's name, as design data writes it ("DoublePoint", "FreeBalls").
constexpr std::string_view NameOf(BonusTypes type) {
  return type == BonusTypes::DoublePoint ? "DoublePoint" : "FreeBalls";
}

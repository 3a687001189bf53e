#pragma once

#include <cstdint>
#include <string_view>

namespace DefaultNamespace {

// The three upgrade paths, stored as a 32-bit int. Each path's level is stored under its
// member name ("Board", "Ball", "Income").
enum class UpgradePaths : std::int32_t { Board = 0, Ball = 1, Income = 2 };

constexpr std::string_view NameOf(UpgradePaths path) {
  switch (path) {
    case UpgradePaths::Board: return "Board";
    case UpgradePaths::Ball: return "Ball";
    case UpgradePaths::Income: return "Income";
  }
  return "";
}

}  // namespace DefaultNamespace

#pragma once

#include <array>
#include <iterator>
#include <optional>

#include "game/economy/UpgradePaths.h"
#include "platform/registry/Json.h"

class UpgradeController;

// Values kept one per upgrade path (levels, purchases), indexed by UpgradePaths, and how the
// run reports (the play summary, the state file) write them: {"Board", "Ball", "Income"}.
class PerPathValues {
 public:
  static constexpr DefaultNamespace::UpgradePaths kPaths[] = {
      DefaultNamespace::UpgradePaths::Board, DefaultNamespace::UpgradePaths::Ball,
      DefaultNamespace::UpgradePaths::Income};
  using Values = std::array<int, std::size(kPaths)>;

  static std::size_t IndexOf(DefaultNamespace::UpgradePaths path) { return static_cast<std::size_t>(path); }
  // Each path's level; zeros without a controller.
  static Values LevelsOf(const UpgradeController* upgrades);
  // One member per path by its name, and "total" when one is given.
  static engine::Json ToJson(const Values& values, std::optional<int> total = std::nullopt);
};

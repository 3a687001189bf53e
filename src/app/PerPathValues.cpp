/*
 * Fills and serialises the per-path arrays, both times by walking kPaths and indexing through
 * IndexOf, so each path's enum value must stay below the array's size.
 */
#include "app/PerPathValues.h"

#include <string>

#include "game/economy/UpgradeController.h"

PerPathValues::Values PerPathValues::LevelsOf(const UpgradeController* upgrades) {
  Values levels{};
  if (upgrades)
    for (DefaultNamespace::UpgradePaths path : kPaths) levels[IndexOf(path)] = upgrades->ReturnUpgradeLevel(path);
  return levels;
}

engine::Json PerPathValues::ToJson(const Values& values, std::optional<int> total) {
  engine::Json json = engine::Json::object();
  for (DefaultNamespace::UpgradePaths path : kPaths)
    json[std::string(DefaultNamespace::NameOf(path))] = values[IndexOf(path)];
  // Without a total the key is absent, not zero.
  if (total) json["total"] = *total;
  return json;
}

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/assets/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/registry/ComponentRegistry.h"
#include "support/TempFolder.h"
#include "support/World.h"

namespace routes_test {

// A running world whose registry knows the platform's and the game's types, with an asset
// library on a temporary folder of its own: tests write small templates as JSON and build
// from them, the way boards, balls and routes are authored. The registry comes first and goes
// last (everything built from files points into it); journals a test keeps go before this.
class GameAssetWorld {
 public:
  GameAssetWorld();

  // Writes templates/<name>.json.
  void WriteTemplate(std::string_view name, std::string_view json) const;
  // The template, read on first use; fails the test (throws) when it cannot be read.
  const engine::Template& Template(std::string_view name);
  // A new instance at the template's authored placement, or under `parent`.
  engine::GameObject& Build(std::string_view name, engine::GameObject* parent = nullptr);

  engine::ComponentRegistry registry;
  testing_support::TempFolder folder{"pegfall-routes"};
  engine::AssetLibrary library;
  testing_support::World world;
};

// Counts the live, active objects of a scene with the tag (pooled balls that are idle are
// inactive, so this counts the balls in play).
std::size_t CountActiveTagged(engine::Scene& scene, std::string_view tag);

}  // namespace routes_test

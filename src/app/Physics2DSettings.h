#pragma once

#include <vector>

#include "platform/math/Vector2.h"

namespace engine {
class ComponentRegistry;
class Physics2DWorld;
}

// The 2D physics set-up the game runs with, read from the settings asset "Physics2D"
// (assets/settings/Physics2D.json) and applied to the engine's world before the first scene is
// loaded. The layer matrix lives in code only (Physics2DWorld::SetLayersCollide), so this asset is
// where a scene author says which layers pass through each other: the balls' layer (8) does not
// touch itself, so balls never collide with balls.
struct Physics2DSettings {
  struct LayerPair {
    int a = 0;
    int b = 0;
  };

  engine::Vector2 gravity{0, -9.81f};
  std::vector<LayerPair> ignoredLayerPairs;

  void ApplyTo(engine::Physics2DWorld& world) const;

  static void Register(engine::ComponentRegistry& registry);
};

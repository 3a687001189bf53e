#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Starts the game-analytics service before its first frame, once per instance (a second
// instance initialises again). Without an installed client it says so in one warning.
class Analytics_Manager : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);
};

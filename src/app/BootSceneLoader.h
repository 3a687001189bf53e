#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// The boot scene's one job until remote settings exist: before its first frame it asks the
// engine for the scene at `buildIndex` (the main scene, 1), which replaces the boot scene at the
// start of the next frame. A missing index is refused by the engine with an error.
class BootSceneLoader : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  int buildIndex = 1;
};

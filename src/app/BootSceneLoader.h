#pragma once

#include <string>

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

  // The file's value, and where it came from, so that a refusal later names the place.
  void SetBuildIndex(int index);

  static void Register(engine::ComponentRegistry& registry);

 private:
  int buildIndex = 1;
  std::string buildIndexSource_;  // "<file>: <pointer>" when the index came from a file
};

#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// Loads a scene by its number in the build list, counting from 1, for buttons and listener
// lists authored in the scenes: LoadScene(1) loads build index 0. The load replaces the loaded
// scenes at the start of the next frame; a number outside the build is refused with the
// engine's error.
class SceneLoader : public engine::Component {
 public:
  void LoadScene(int index);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Managers

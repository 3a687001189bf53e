#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// Marks the root of a level template; the level loader finds it on each instantiated level
// (and, in a development run, on a level placed by hand under the loader).
class Level final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Managers

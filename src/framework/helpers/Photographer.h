#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// A marker: the object that carries it is the one screenshot tools look for. No behaviour.
class Photographer : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Core::HelperComponents

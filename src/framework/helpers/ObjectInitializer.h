#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Before its first frame, calls Initialize() once on every IObjectInit component of its object
// and all its descendants, inactive ones included, in hierarchy order.
class ObjectInitializer : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Core::HelperComponents

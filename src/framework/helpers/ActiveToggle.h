#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Shows and hides scene objects from listener lists (a key chord, a button): Toggle flips each
// target by its own active flag, Show and Hide set it. Targets that are unset or destroyed are
// passed over.
class ActiveToggle : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> targets;

  void Toggle();
  void Show() { SetAll(true); }
  void Hide() { SetAll(false); }

  static void Register(engine::ComponentRegistry& registry);

 private:
  void SetAll(bool active);
};

}  // namespace Core::HelperComponents

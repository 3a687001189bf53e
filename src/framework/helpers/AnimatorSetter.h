#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Sets one parameter of the Animator on its own object when it is created, once.
class AnimatorSetter : public engine::Component {
 public:
  enum class ParameterType { Float = 0, Int = 1, Boolean = 2, Trigger = 3 };

  void OnCreate() override;

  static void Register(engine::ComponentRegistry& registry);

  std::string parameterName;
  ParameterType parameterType = ParameterType::Float;
  float floatValue = 0;
  int intValue = 0;
  bool booleanValue = false;
};

}  // namespace Core::HelperComponents

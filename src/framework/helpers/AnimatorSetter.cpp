/*
 * Sets one parameter on the Animator of its own object, once, when the component is created. The
 * authored fields name the parameter, its type and the value, and nothing here applies them again
 * later.
 */
#include "framework/helpers/AnimatorSetter.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void AnimatorSetter::OnCreate() {
  auto* animator = GetComponent<engine::Animator>();
  // A missing Animator is only a warning: the component stays on its object and does nothing.
  if (!animator) {
    engine::Log::Warning("AnimatorSetter on '" + gameObject().Name() + "' found no Animator on its object");
    return;
  }
  // Only the value field that matches the type is read, so the other two may hold anything. A
  // trigger uses none of them.
  switch (parameterType) {
    case ParameterType::Float:
      animator->SetFloat(parameterName, floatValue);
      break;
    case ParameterType::Int:
      animator->SetInteger(parameterName, intValue);
      break;
    case ParameterType::Boolean:
      animator->SetBool(parameterName, booleanValue);
      break;
    case ParameterType::Trigger:
      animator->SetTrigger(parameterName);
      break;
  }
}

void AnimatorSetter::Register(engine::ComponentRegistry& registry) {
  // Gives parameterType, registered as a field below, its names; they are separate from the C++
  // ones, so renaming an enumerator leaves these strings as they are.
  registry.RegisterEnum<ParameterType>("AnimatorSetterParameterType", {{"Float", ParameterType::Float},
                                                                       {"Int", ParameterType::Int},
                                                                       {"Boolean", ParameterType::Boolean},
                                                                       {"Trigger", ParameterType::Trigger}});
  registry.Register<AnimatorSetter>("AnimatorSetter")
      .Field("parameterName", &AnimatorSetter::parameterName)
      .Field("parameterType", &AnimatorSetter::parameterType)
      .Field("floatValue", &AnimatorSetter::floatValue)
      .Field("intValue", &AnimatorSetter::intValue)
      .Field("booleanValue", &AnimatorSetter::booleanValue);
}

}  // namespace Core::HelperComponents

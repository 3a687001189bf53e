/*
 * Binds the authored form of animation data to the C++ types: text spellings to enum values, field
 * names to struct members, property and operation names to Animator methods. The registrations
 * follow the nesting of the data, from enums through parameter, condition, key, track and clip to
 * the component that takes lists of them. Nothing is animated or checked here; values reach the
 * Animator through its setters.
 */
#include "platform/anim/AnimationRegistration.h"

#include "platform/anim/Animator.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
  // These strings are what authored files contain, so changing one breaks the files that use it,
  // while renaming the C++ enumerator alone does not.
  registry.RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                         {"Int", AnimatorParameterType::Int},
                                                                         {"Bool", AnimatorParameterType::Bool},
                                                                         {"Trigger", AnimatorParameterType::Trigger}});
  registry.RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                                         {"IfNot", AnimatorConditionMode::IfNot},
                                                                         {"Greater", AnimatorConditionMode::Greater},
                                                                         {"Less", AnimatorConditionMode::Less},
                                                                         {"Equals", AnimatorConditionMode::Equals},
                                                                         {"NotEqual", AnimatorConditionMode::NotEqual}});
  registry.RegisterSceneRecord<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultValue", &AnimatorParameter::defaultValue);
  registry.RegisterPlain<AnimatorCondition>("AnimatorCondition")
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
  // The three value members are optional, and the Animator passes over a key that lacks the one it
  // is looking for, so a key may carry only a rotation.
  registry.RegisterPlain<AnimationKeyframe>("AnimationKeyframe")
      .Field("time", &AnimationKeyframe::time)
      .Field("position", &AnimationKeyframe::position)
      .Field("rotation", &AnimationKeyframe::rotation)
      .Field("scale", &AnimationKeyframe::scale);
  registry.RegisterPlain<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("keys", &AnimationTrack::keys);
  registry.RegisterPlain<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("loop", &AnimationClip::loop)
      .Field("tracks", &AnimationClip::tracks)
      .Field("conditions", &AnimationClip::conditions);

  // Properties go through the setters, so a list from a file meets the same checks as one set in
  // code: a repeated parameter name or a key out of order is logged and the former list stays.
  registry.Register<Animator>("Animator")
      .Property("parameters", &Animator::SetParameters)
      .Property("clips", &Animator::SetClips)
      .Property("speed", &Animator::SetSpeed)
      .Operation("SetTrigger", [](Animator& a, std::string name) { a.SetTrigger(name); })
      .Operation("ResetTrigger", [](Animator& a, std::string name) { a.ResetTrigger(name); });
}

}  // namespace engine

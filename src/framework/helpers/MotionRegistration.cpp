/*
 * Makes one enum and five component types known to the registry by passing the same registry to
 * each type's own static Register; it keeps no state.
 */
#include "framework/helpers/MotionRegistration.h"

#include "framework/core/UpdateMethod.h"
#include "framework/helpers/AnimatorSetter.h"
#include "framework/helpers/DynamicObstacle.h"
#include "framework/helpers/RagdollKiller.h"
#include "framework/helpers/RotateAround.h"
#include "framework/helpers/ScaleUpEffect.h"
#include "platform/registry/ComponentRegistry.h"

void RegisterMotionComponents(engine::ComponentRegistry& registry) {
  using Core::Enums::UpdateMethod;
  // The text names are separate from the C++ enumerators: renaming an enumerator leaves the
  // registered name as it was, and a new one needs its own entry here.
  registry.RegisterEnum<UpdateMethod>("UpdateMethod", {{"PerFrame", UpdateMethod::PerFrame},
                                                       {"AfterFrame", UpdateMethod::AfterFrame},
                                                       {"FixedStep", UpdateMethod::FixedStep}});
  Core::HelperComponents::DynamicObstacle::Register(registry);
  Core::HelperComponents::RotateAround::Register(registry);
  Core::HelperComponents::ScaleUpEffect::Register(registry);
  Core::HelperComponents::AnimatorSetter::Register(registry);
  Core::HelperComponents::RagdollKiller::Register(registry);
}

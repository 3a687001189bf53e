/*
 * Works in two passes, first collecting handles to all targets and then calling them, so that the
 * calls cannot disturb the search.
 */
#include "framework/helpers/ObjectInitializer.h"

#include <vector>

#include "framework/helpers/IObjectInit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void ObjectInitializer::OnBeforeFirstFrame() {
  // Handles: an initialisation may destroy other parts of the tree, which are then skipped.
  std::vector<engine::Ref<engine::Component>> targets;
  for (Helpers::IObjectInit* target : gameObject().GetComponentsInChildren<Helpers::IObjectInit>(true))
    targets.emplace_back(dynamic_cast<engine::Component*>(target));
  // Each handle is resolved just before its call, not earlier. The cast back to the interface
  // succeeds because the component was found through that interface.
  for (const engine::Ref<engine::Component>& target : targets)
    if (engine::Component* component = target.Get()) dynamic_cast<Helpers::IObjectInit&>(*component).Initialize();
}

void ObjectInitializer::Register(engine::ComponentRegistry& registry) {
  registry.Register<ObjectInitializer>("ObjectInitializer");
}

}  // namespace Core::HelperComponents

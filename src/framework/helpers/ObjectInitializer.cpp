#include "framework/helpers/ObjectInitializer.h"

#include "framework/helpers/IObjectInit.h"
#include "platform/core/GameObject.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void ObjectInitializer::OnBeforeFirstFrame() {
  for (Helpers::IObjectInit* target : gameObject().GetComponentsInChildren<Helpers::IObjectInit>(true))
    target->Initialize();
}

void ObjectInitializer::Register(engine::ComponentRegistry& registry) {
  registry.Register<ObjectInitializer>("ObjectInitializer");
}

}  // namespace Core::HelperComponents

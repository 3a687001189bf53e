/*
 * Switches a list of scene objects on or off, with Show and Hide sharing SetAll.
 */
#include "framework/helpers/ActiveToggle.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

// Each target flips on its own, so a shown and a hidden one trade places instead of ending up
// alike. One listed twice is flipped twice.
void ActiveToggle::Toggle() {
  for (const engine::Ref<engine::GameObject>& target : targets)
    if (engine::GameObject* object = target.Get()) object->SetActive(!object->ActiveSelf());
}

void ActiveToggle::SetAll(bool active) {
  for (const engine::Ref<engine::GameObject>& target : targets)
    if (engine::GameObject* object = target.Get()) object->SetActive(active);
}

void ActiveToggle::Register(engine::ComponentRegistry& registry) {
  registry.Register<ActiveToggle>("ActiveToggle")
      .Field("targets", &ActiveToggle::targets)
      .Operation("Toggle", &ActiveToggle::Toggle)
      .Operation("Show", &ActiveToggle::Show)
      .Operation("Hide", &ActiveToggle::Hide);
}

}  // namespace Core::HelperComponents

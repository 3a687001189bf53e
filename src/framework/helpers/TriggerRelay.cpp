/*
 * Filters 3D trigger contacts by tag, counts the accepted ones and hands them to
 * TagRelay::Deliver(). The physics callbacks only unwrap the collider's object; RelayEnter() and
 * RelayExit() do the work and can also be called directly.
 */
#include "framework/helpers/TriggerRelay.h"

#include <span>

#include "platform/registry/ComponentRegistry.h"

#include "platform/physics3d/Collider3D.h"

namespace Core::HelperComponents {

// An empty tag list accepts nothing.
bool TriggerRelay::Accepts(const engine::GameObject& other) const {
  return TagRelay::Matches(std::span<const Tag>(tags), other.Tag(), [](const Tag& t) -> const std::string& { return t.value; });
}

void TriggerRelay::RelayEnter(engine::GameObject& other) {
  if (!Accepts(other)) return;
  // Counted before delivery, because a listener may destroy this relay and its members must not be
  // touched after that.
  ++entries;
  TagRelay::Deliver(*this, other, triggerEnter, destroyOnEnter);
}

void TriggerRelay::RelayExit(engine::GameObject& other) {
  if (!Accepts(other)) return;
  ++exits;
  TagRelay::Deliver(*this, other, triggerExit, destroyOnExit);
}

void TriggerRelay::OnTriggerEnter3D(engine::Collider3D& other) { RelayEnter(other.gameObject()); }
void TriggerRelay::OnTriggerExit3D(engine::Collider3D& other) { RelayExit(other.gameObject()); }

void TriggerRelay::Register(engine::ComponentRegistry& registry) {
  registry.Register<TriggerRelay>("TriggerRelay")
      .Field("triggerEnter", &TriggerRelay::triggerEnter)
      .Field("triggerExit", &TriggerRelay::triggerExit)
      .Field("destroyOnEnter", &TriggerRelay::destroyOnEnter)
      .Field("destroyOnExit", &TriggerRelay::destroyOnExit)
      .Field("tags", &TriggerRelay::tags);
}

}  // namespace Core::HelperComponents

#pragma once

#include <utility>
#include <vector>

#include "framework/helpers/Tag.h"
#include "framework/helpers/TagRelay.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Turns bodies of the listed tags entering and leaving its 3D trigger area into listener-list
// calls with the other object; after the call it destroys its own object when destroyOnEnter
// (on entry) or destroyOnExit (on exit) is set. Other tags cause nothing.
class TriggerRelay : public engine::Component {
 public:
  engine::ListenerList<engine::GameObject*> triggerEnter;
  engine::ListenerList<engine::GameObject*> triggerExit;

  void RelayEnter(engine::GameObject& other);
  void RelayExit(engine::GameObject& other);
  // Accepted entries and exits since creation.
  int Entries() const { return entries; }
  int Exits() const { return exits; }

  // Set in the scene file; code that builds a relay sets them here.
  void SetTags(std::vector<Tag> list) { tags = std::move(list); }
  void SetDestroyOnEnter(bool destroy) { destroyOnEnter = destroy; }
  void SetDestroyOnExit(bool destroy) { destroyOnExit = destroy; }

  void OnTriggerEnter3D(engine::Collider3D& other) override;
  void OnTriggerExit3D(engine::Collider3D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool Accepts(const engine::GameObject& other) const;

  bool destroyOnEnter = false;
  bool destroyOnExit = false;
  std::vector<Tag> tags;
  int entries = 0;
  int exits = 0;
};

}  // namespace Core::HelperComponents

#pragma once

#include <string>
#include <vector>

#include "framework/helpers/TagRelay.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Turns 3D collisions with objects of the listed tags into listener-list calls with the other
// object, when the contact begins (collisionEnter) and when it ends (collisionExit).
class CollisionRelay : public engine::Component {
 public:
  engine::ListenerList<engine::GameObject*> collisionEnter;
  engine::ListenerList<engine::GameObject*> collisionExit;
  std::vector<std::string> tags;

  // What the contact hooks do with the other object; public so code can relay contacts itself.
  void RelayEnter(engine::GameObject& other);
  void RelayExit(engine::GameObject& other);

  void OnCollisionEnter3D(engine::Collision3D& collision) override;
  void OnCollisionExit3D(engine::Collision3D& collision) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool Accepts(const engine::GameObject& other) const;
};

}  // namespace Core::HelperComponents

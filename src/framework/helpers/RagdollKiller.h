#pragma once

#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class ComponentRegistry;
class Rigidbody3D;
}  // namespace engine

namespace Core::HelperComponents {

// Switches a jointed body between animated and limp. At creation it takes the Animator on its
// object (if any) and every 3D rigid body on its object and its active descendants, makes them
// kinematic (moved by the animation) and records their local poses. Die() lets physics take
// them (controller off, bodies dynamic, each pushed once by forcePerBone); Revive() puts every
// body back to its recorded local pose, still, kinematic, and turns the controller on again.
// The body set is fixed at creation; bodies destroyed since are skipped.
class RagdollKiller : public engine::Component {
 public:
  void OnCreate() override;

  void Die();
  void Revive();
  bool IsDead() const { return _dead; }
  // How often it went from alive to limp and back since creation (a repeated call changes nothing).
  int Deaths() const { return _deaths; }
  int Revivals() const { return _revivals; }
  std::size_t BodyCount() const { return _bodies.size(); }

  static void Register(engine::ComponentRegistry& registry);

  engine::Vector3 forcePerBone{0, 50, 0};

 private:
  std::map<const engine::Rigidbody3D*, engine::Vector3> _localPositions;
  std::map<const engine::Rigidbody3D*, engine::Quaternion> _localRotations;
  std::vector<engine::Ref<engine::Rigidbody3D>> _bodies;
  engine::Ref<engine::Animator> _animator;
  bool _dead = false;
  int _deaths = 0;
  int _revivals = 0;
};

}  // namespace Core::HelperComponents

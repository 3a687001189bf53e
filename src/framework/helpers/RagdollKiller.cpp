/*
 * Switches a set of rigid bodies between following an Animator and falling under physics.
 * OnCreate() gathers the bodies and their local poses, and Die() and Revive() then walk that same
 * list, so both need OnCreate() to have run.
 */
#include "framework/helpers/RagdollKiller.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics3d/Rigidbody3D.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void RagdollKiller::OnCreate() {
  _animator = GetComponent<engine::Animator>();
  for (engine::Rigidbody3D* body : gameObject().GetComponentsInChildren<engine::Rigidbody3D>()) {
    body->SetKinematic(true);
    // The raw pointer is only a map key; the later loops go through the Ref and use the key once
    // it proves alive.
    _localPositions[body] = body->transform().LocalPosition();
    _localRotations[body] = body->transform().LocalRotation();
    _bodies.emplace_back(body);
  }
}

void RagdollKiller::Die() {
  // The controller stops first, or it would go on posing the bones that physics is about to move.
  if (_animator) _animator->SetEnabled(false);
  for (const engine::Ref<engine::Rigidbody3D>& ref : _bodies) {
    engine::Rigidbody3D* body = ref.Get();
    if (!body) continue;
    // Dynamic before the push, since forces do not move a kinematic body.
    body->SetKinematic(false);
    body->AddForce(forcePerBone, engine::ForceMode3D::Force);
  }
  if (!_dead) ++_deaths;
  _dead = true;
}

void RagdollKiller::Revive() {
  for (const engine::Ref<engine::Rigidbody3D>& ref : _bodies) {
    engine::Rigidbody3D* body = ref.Get();
    if (!body) continue;
    body->SetAngularVelocity(engine::Vector3::Zero());
    body->SetVelocity(engine::Vector3::Zero());
    body->SetKinematic(true);
    // Local poses put the bones back relative to their parents, wherever the object stands now.
    body->transform().SetLocalPosition(_localPositions[body]);
    body->transform().SetLocalRotation(_localRotations[body]);
  }
  if (_animator) _animator->SetEnabled(true);
  if (_dead) ++_revivals;
  _dead = false;
}

void RagdollKiller::Register(engine::ComponentRegistry& registry) {
  registry.Register<RagdollKiller>("RagdollKiller")
      // One step of a larger force flings the lightest body (1e-3) past any position.
      .Field("forcePerBone", &RagdollKiller::forcePerBone)
      .Range(-1e6, 1e6)
      .Operation("Die", &RagdollKiller::Die)
      .Operation("Revive", &RagdollKiller::Revive);
}

}  // namespace Core::HelperComponents

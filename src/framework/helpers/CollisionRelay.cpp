/*
 * Passes 3D contacts on to listener lists, filtered by the other object's tag. The contact hooks
 * resolve the collider to its game object and hand it to the relay methods, which ask Accepts
 * before TagRelay delivers.
 */
#include "framework/helpers/CollisionRelay.h"

#include <span>

#include "platform/registry/ComponentRegistry.h"

#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Collision3D.h"

namespace Core::HelperComponents {

bool CollisionRelay::Accepts(const engine::GameObject& other) const {
  // The explicit reference return type keeps the lambda from copying each tag string.
  return TagRelay::Matches(std::span<const std::string>(tags), other.Tag(), [](const std::string& t) -> const std::string& { return t; });
}

void CollisionRelay::RelayEnter(engine::GameObject& other) {
  if (Accepts(other)) TagRelay::Deliver(*this, other, collisionEnter, false);
}

// The tag is tested afresh here, so an object retagged during contact can be relayed on only one
// side.
void CollisionRelay::RelayExit(engine::GameObject& other) {
  if (Accepts(other)) TagRelay::Deliver(*this, other, collisionExit, false);
}

void CollisionRelay::OnCollisionEnter3D(engine::Collision3D& collision) {
  if (engine::Collider3D* other = collision.collider()) RelayEnter(other->gameObject());
}

void CollisionRelay::OnCollisionExit3D(engine::Collision3D& collision) {
  if (engine::Collider3D* other = collision.collider()) RelayExit(other->gameObject());
}

void CollisionRelay::Register(engine::ComponentRegistry& registry) {
  registry.Register<CollisionRelay>("CollisionRelay")
      .Field("collisionEnter", &CollisionRelay::collisionEnter)
      .Field("collisionExit", &CollisionRelay::collisionExit)
      .Field("tags", &CollisionRelay::tags);
}

}  // namespace Core::HelperComponents

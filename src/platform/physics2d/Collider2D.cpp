/*
 * Keeps a collider's Chipmunk shapes in line with its settings and its place in the 2D world.
 * Enabling hands the collider to the current world; disabling takes it out and detaches it from
 * its body, while the shapes are kept. Setters store their value first and touch the world or the
 * shapes only while the collider is simulated. EnsureShapes makes the shapes, PlaceShapes gives
 * them geometry and ApplyMaterial their surface.
 */
#include "platform/physics2d/Collider2D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkMath.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Pose2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  // A collider still in the world means the world is alive (it takes everything out as it goes).
  if (InSimulation()) world_->RemoveCollider(*this);
  if (body_) body_->Detach(*this);
  // Last, so that the shapes are out of the space before their memory goes back to the pool.
  FreeShapes();
}

void Collider2D::OnEnable() {
  world_ = Physics2DWorld::Current();
  if (!world_) {
    Log::Error(Describe() + " needs a running engine to simulate it");
    return;
  }
  world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (InSimulation()) world_->RemoveCollider(*this);
  if (body_) {
    body_->Detach(*this);
    // Cleared so that the destructor does not detach a second time.
    body_ = nullptr;
  }
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (InSimulation()) world_->RefreshCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  GeometryChanged();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
  // Written as !(x >= 0) so that NaN is refused too. A refused material leaves the old one in
  // place.
  if (!(material.bounciness >= 0) || !(material.friction >= 0) || !std::isfinite(material.bounciness) ||
      !std::isfinite(material.friction)) {
    Log::Error(Describe() + ": a physics material needs a bounciness and a friction of 0 or more; got " +
               std::to_string(material.bounciness) + " and " + std::to_string(material.friction));
    return;
  }
  material_ = material;
  if (InSimulation()) ApplyMaterial();
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!InSimulation()) return false;
  // Brings the world up to date with moved transforms before the query.
  world_->SyncTransforms();
  for (const cpShape* shape : shapes_) {
    cpPointQueryInfo info;
    // The query returns a signed distance: negative inside, 0 on the edge.
    if (cpShapePointQuery(shape, ToCp(worldPoint), &info) <= 0) return true;
  }
  return false;
}

void Collider2D::GeometryChanged() {
  if (InSimulation()) world_->RefreshCollider(*this);
}

std::string Collider2D::Describe() const {
  return std::string(KindName()) + " on '" + gameObject().Name() + "'";
}

// Searches upwards from its own object, so the nearest body wins; one marked for destruction is
// passed over in favour of the next.
Rigidbody2D* Collider2D::FindRigidbody() const {
  for (const GameObject* object = &gameObject(); object; object = object->ParentObject())
    for (const auto& component : object->Components())
      if (auto* body = Rigidbody2D::Cast(component.get());
          body && body->IsAlive() && !body->IsMarkedForDestroy())
        return body;
  return nullptr;
}

void Collider2D::EnsureShapes() {
  const std::size_t count = ShapeCount();
  if (shapes_.size() == count) return;
  // Before shapeKind_ changes, because the old shapes must go back to the pool of their old kind.
  FreeShapes();
  shapes_.reserve(count);
  shapeKind_ = ShapeKind();
  for (std::size_t i = 0; i < count; ++i) {
    cpShape* shape = ChipmunkArena::NewShape(shapeKind_);
    cpShapeSetUserData(shape, this);
    shapes_.push_back(shape);
  }
}

void Collider2D::FreeShapes() {
  // Uses the stored kind: the destructor calls this when the derived class, and its ShapeKind(),
  // is already gone.
  for (cpShape* shape : shapes_) ChipmunkArena::FreeShape(shape, shapeKind_);
  shapes_.clear();
}

void Collider2D::PlaceShapes(const Transform* bodyTransform) {
  Affine2D placement = Affine2D::FromMatrix(transform().LocalToWorld());
  if (bodyTransform) placement = Pose2D::Of(*bodyTransform).Frame().Inverse() * placement;
  // The rightmost map applies first: offset, then the collider's transform, then the body's
  // inverse. With offset (1, 0), collider at (12, 0) and body at (10, 0), unturned and unscaled,
  // the centre lands at (3, 0).
  placement = placement * Affine2D{1, 0, 0, 1, offset_.x, offset_.y};
  for (std::size_t i = 0; i < shapes_.size(); ++i) PlaceShape(i, *shapes_[i], placement);
  extent_ = SmallestExtent(placement);
}

ContactHookMask2D Collider2D::HeardHooks() {
  const std::uint64_t now = GameObject::ContactHookChangeCount();
  // Both keys are needed: attaching to another body changes the answer even when the change count
  // stands still.
  if (heardHooksStamp_ != now || heardHooksBody_ != body_) {
    heardHooks_ = gameObject().Heard2DContactHooks();
    if (body_) heardHooks_ |= body_->gameObject().Heard2DContactHooks();
    heardHooksStamp_ = now;
    heardHooksBody_ = body_;
  }
  return heardHooks_;
}

void Collider2D::ApplyMaterial() {
  for (cpShape* shape : shapes_) {
    cpShapeSetSensor(shape, isTrigger_);
    cpShapeSetElasticity(shape, material_.bounciness);
    // Chipmunk multiplies the frictions of touching shapes: carrying the square root makes the
    // product the geometric mean of the two materials.
    cpShapeSetFriction(shape, std::sqrt(material_.friction));
  }
}

}  // namespace engine

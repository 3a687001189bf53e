/*
 * Ties a collider's life to the physics world and keeps its Bullet shape in step with its
 * settings. Enabling adds it to the current world; disabling or destroying takes it out. Setters
 * that alter the geometry or material end in GeometryChanged, which rebuilds through the derived
 * class's MakeShape and SmallestExtent and then refreshes the world.
 */
#include "platform/physics3d/Collider3D.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics3d/BulletMath.h"
#include "platform/physics3d/Physics3DWorld.h"

namespace engine {

Collider3D::Collider3D() = default;

// The derived part is already gone here, so removal cannot rely on MakeShape, SmallestExtent or
// KindName.
Collider3D::~Collider3D() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider3D::OnEnable() {
  world_ = Physics3DWorld::Current();
  if (!world_) {
    Log::Error(Describe() + " needs a running engine to simulate it");
    return;
  }
  world_->AddCollider(*this);
}

void Collider3D::OnDisable() {
  if (!world_) return;
  world_->RemoveCollider(*this);
  // Cleared so that the destructor does not remove the collider a second time.
  world_ = nullptr;
}

void Collider3D::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  Physics3DWorld* world = world_;
  // The flag changes only while the collider is out of the world, so removal still sees the old
  // value and adding sees the new one.
  if (world) world->RemoveCollider(*this);
  isTrigger_ = trigger;
  if (world) world->AddCollider(*this);
}

void Collider3D::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void Collider3D::SetMaterial(PhysicsMaterial3D material) {
  if (!(material.bounciness >= 0) || !(material.friction >= 0)) {
    Log::Error(Describe() + ": bounciness and friction must be 0 or more; got " +
               std::to_string(material.bounciness) + " and " + std::to_string(material.friction));
    return;
  }
  material_ = material;
  GeometryChanged();
}

Rigidbody3D* Collider3D::AttachedRigidbody() const { return inWorld_ ? body_ : Physics3DWorld::FindBody(*this); }

void Collider3D::GeometryChanged() {
  if (!shape_) return;  // built when it first enters the world
  RebuildShape();
  if (inWorld_ && world_) world_->RefreshCollider(*this);
}

void Collider3D::RebuildShape() {
  // The scale is remembered so that GetBounds can tell whether the shape still fits the transform.
  placedScale_ = transform().LossyScale();
  shape_ = MakeShape(placedScale_);
  extent_ = SmallestExtent(placedScale_);
}

void Collider3D::WorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& own = transform();
  rotation = own.Rotation();
  // The centre is in local space, so the transform's scale and rotation move it too.
  position = own.TransformPoint(center_);
}

Bounds Collider3D::GetBounds() const {
  Vector3 position;
  Quaternion rotation;
  WorldPose(position, rotation);
  std::unique_ptr<btCollisionShape> scratch;
  const btCollisionShape* shape = shape_.get();
  // With no shape yet, or one built for another scale, a temporary is measured instead; the stored
  // shape stays untouched, and scratch keeps the temporary alive until the box is read.
  if (!shape || placedScale_ != transform().LossyScale()) {
    scratch = MakeShape(transform().LossyScale());
    shape = scratch.get();
  }
  btVector3 min, max;
  shape->getAabb(ToBt(position, rotation), min, max);
  return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

std::string Collider3D::Describe() const {
  return std::string(KindName()) + " on '" + gameObject().Name() + "'";
}

}  // namespace engine

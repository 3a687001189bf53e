#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Bounds.h"
#include "platform/physics3d/PhysicsMaterial3D.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Physics3DWorld;
class Rigidbody3D;

// A shape of a scene object in the 3D physics world. A solid collider moves with the nearest
// Rigidbody3D on its object or its ancestors (as one child of the body's compound shape), or,
// without one, stands still where its transform puts it. A trigger (IsTrigger) is a collision
// object of its own that follows its transform at every step, reports bodies that enter and leave
// it and stops nothing. The transform's lossy scale and the centre offset apply to the geometry.
//
// The collider owns its Bullet shape (and, when it stands alone, its collision object) from the
// moment it first enters the world to its destruction.
class Collider3D : public Component {
 public:
  ~Collider3D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Where the geometry sits in the collider's own space (before its transform's scale).
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  const PhysicsMaterial3D& Material() const { return material_; }
  // A negative bounciness or friction is refused with an error naming the collider.
  void SetMaterial(PhysicsMaterial3D material);

  // The body this collider moves with (null when static or a trigger on no body).
  Rigidbody3D* AttachedRigidbody() const;
  // Enabled, active, and its shape is in the world.
  bool InSimulation() const { return inWorld_; }
  // The world-space box around the collider as its transform stands now.
  Bounds GetBounds() const;

 protected:
  Collider3D();

  // The Bullet shape for this geometry under `scale` (the transform's lossy scale).
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
  // The smallest size of the scaled geometry (a sphere's radius): the step keeps a body from
  // moving farther than this in one sub-step.
  virtual float SmallestExtent(Vector3 scale) const = 0;
  virtual const char* KindName() const = 0;
  // Concrete colliders call this when their geometry parameters change.
  void GeometryChanged();
  std::string Describe() const;

 private:
  friend class Physics3DWorld;
  friend class Rigidbody3D;

  void OnEnable() override;
  void OnDisable() override;

  // Builds the shape again for the transform's current scale.
  void RebuildShape();
  // Pose of the geometry's centre in world space (position and rotation, no scale).
  void WorldPose(Vector3& position, Quaternion& rotation) const;

  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // standalone: static or trigger
  Physics3DWorld* world_ = nullptr;
  Rigidbody3D* body_ = nullptr;  // the body it moves with (a trigger only follows it)
  Vector3 placedScale_;
  float extent_ = 0;
  Vector3 center_;
  PhysicsMaterial3D material_;
  bool isTrigger_ = false;
  bool inWorld_ = false;
};

}  // namespace engine

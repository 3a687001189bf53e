#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider3D;
class Physics3DWorld;

// Force: a push that acts through the next physics step only (mass x acceleration). Impulse: a
// change of momentum at once (mass x velocity change).
enum class ForceMode3D { Force, Impulse };

// A body of the 3D physics world on a scene object. The solid colliders on the object and on its
// descendants (up to the next Rigidbody3D) make up its shape, as children of one compound shape;
// triggers below it follow it. The Bullet body and its compound are owned here from construction
// to destruction, so a body keeps its velocity while its object is inactive.
//
// Between physics steps the transform is the truth: moving it moves the body at the next step (a
// dynamic body is teleported, a kinematic body travels there during the step, pushing what it
// meets). After each step a dynamic body writes its world position and rotation to its transform.
class Rigidbody3D final : public Component {
 public:
  Rigidbody3D();
  ~Rigidbody3D() override;

  // Kinematic: moved only by its transform (animation, game code). Dynamic otherwise.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // A mass that is not positive and finite is refused with an error naming the object.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Fraction of the velocity lost per second (0 to 1), linear and angular.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // World velocity. Setting it only moves a dynamic body; a kinematic body's velocity is what its
  // transform's motion gives it during a step.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  // Pushes a dynamic body through its origin; ignored for a kinematic one.
  void AddForce(Vector3 force, ForceMode3D mode = ForceMode3D::Force);

  // Where the physics has the body (the transform's pose until the next step after a move).
  Vector3 Position() const;
  Quaternion Rotation() const;

  // Enabled and active: the body is in the world with its colliders.
  bool InSimulation() const { return worldSlot_ != kNoSlot; }
  // Solid colliders that make up the body, in the order they attached.
  const std::vector<Collider3D*>& AttachedColliders() const { return colliders_; }

 private:
  friend class Collider3D;
  friend class Physics3DWorld;
  friend class Joint3D;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Lays the compound out again from colliders_ and works out mass, inertia and material.
  void RebuildCompound();
  void ApplyMassProperties();
  // Logs an error naming `what` and returns true when a component of `value` is not finite.
  bool RefuseUnlessFinite(Vector3 value, const char* what) const;
  bool IsDynamicInWorld() const { return !kinematic_ && InSimulation(); }

  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  Physics3DWorld* world_ = nullptr;
  std::size_t worldSlot_ = kNoSlot;
  std::vector<Collider3D*> colliders_;  // solid, attached; compound child i is colliders_[i]
  std::vector<Collider3D*> followers_;  // triggers that follow this body
  Vector3 pendingForce_;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float extent_ = 0;  // smallest extent of the attached colliders; 0 when none
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool forceQueued_ = false;
};

}  // namespace engine

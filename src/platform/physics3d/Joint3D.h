#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class Physics3DWorld;
class Rigidbody3D;

// Ties the Rigidbody3D on its own object to `connectedBody` (or to the world when that is empty)
// at `anchor` (a point in the own object's space), so that a chain of bones hangs together. The
// constraint exists while both bodies are in the world; the two bodies do not collide with each
// other. It records the bodies' relative pose when it connects: that pose is the rest pose.
class Joint3D : public Component {
 public:
  ~Joint3D() override;

  Rigidbody3D* ConnectedBody() const;
  void SetConnectedBody(Ref<Rigidbody3D> body);
  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor);
  // The joint's main axis in the own object's space (the hinge's turning axis, the cone's twist
  // axis). A zero axis is refused with an error.
  Vector3 Axis() const { return axis_; }
  void SetAxis(Vector3 axis);
  bool IsConnected() const { return constraint_ != nullptr; }

 protected:
  Joint3D();
  // The Bullet constraint between `own` and `other` (null: the world), with the joint frames
  // given in each body's space (x along the axis).
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody* other,
                                                             const btTransform& frameInOwn,
                                                             const btTransform& frameInOther) const = 0;
  // Concrete joints call this when their limits change: the constraint is made again.
  void SettingsChanged();

 private:
  friend class Physics3DWorld;

  void OnEnable() override;
  void OnDisable() override;
  Rigidbody3D* OwnBody() const;
  // Both bodies are in the world and no constraint exists yet: makes it.
  bool TryConnect(Physics3DWorld& world);
  void Disconnect();

  std::unique_ptr<btTypedConstraint> constraint_;
  Physics3DWorld* world_ = nullptr;
  Ref<Rigidbody3D> connectedBody_;
  Rigidbody3D* ownConnected_ = nullptr;    // the bodies the constraint holds, while it exists
  Rigidbody3D* otherConnected_ = nullptr;
  Vector3 anchor_;
  Vector3 axis_{1, 0, 0};
};

}  // namespace engine

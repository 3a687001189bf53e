#include "platform/physics3d/Joint3D.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics3d/BulletMath.h"
#include "platform/physics3d/Physics3DWorld.h"
#include "platform/physics3d/Rigidbody3D.h"

namespace engine {

namespace {

// A frame whose x axis is `axis` (unit), at `origin`.
btTransform FrameAlong(Vector3 origin, Vector3 axis) {
  const btVector3 x = ToBt(axis);
  btVector3 y, z;
  btPlaneSpace1(x, y, z);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, ToBt(origin));
}

}  // namespace

Joint3D::Joint3D() = default;

Rigidbody3D* Joint3D::ConnectedBody() const { return connectedBody_.Get(); }

Joint3D::~Joint3D() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint3D::OnEnable() {
  if (Physics3DWorld* world = Physics3DWorld::Current()) world->AddJoint(*this);
}

void Joint3D::OnDisable() {
  if (world_) world_->RemoveJoint(*this);
  world_ = nullptr;
}

void Joint3D::SetConnectedBody(Ref<Rigidbody3D> body) {
  connectedBody_ = body;
  SettingsChanged();
}

void Joint3D::SetAnchor(Vector3 anchor) {
  anchor_ = anchor;
  SettingsChanged();
}

void Joint3D::SetAxis(Vector3 axis) {
  if (!(axis.SquaredLength() > 1e-12f)) {
    Log::Error("Joint on '" + gameObject().Name() + "': the axis must not be zero");
    return;
  }
  axis_ = axis.Normalized();
  SettingsChanged();
}

void Joint3D::SettingsChanged() {
  if (!world_) return;
  Disconnect();
  TryConnect(*world_);
}

Rigidbody3D* Joint3D::OwnBody() const { return gameObject().GetComponent<Rigidbody3D>(); }

bool Joint3D::TryConnect(Physics3DWorld& world) {
  if (constraint_) return true;
  Rigidbody3D* own = OwnBody();
  Rigidbody3D* other = connectedBody_.Get();
  if (!own || !own->InSimulation() || (other && !other->InSimulation())) return false;
  // A connected body that has been destroyed holds nothing: the joint does not fall back to the world.
  if (!other && connectedBody_ != Ref<Rigidbody3D>()) return false;
  if (other == own) {
    Log::Error("Joint on '" + gameObject().Name() + "' is connected to its own body; it holds nothing");
    return false;
  }
  // The anchor and the axis in the own body's space (scale applied), and the same frame seen from
  // the other body (or the world) as the two stand now: this is the rest pose.
  const Transform& ownTransform = own->transform();
  const Vector3 anchor = Vector3::Scale(anchor_, ownTransform.LossyScale());
  const btTransform frameInOwn = FrameAlong(anchor, axis_);
  const btTransform frameInWorld = own->body_->getWorldTransform() * frameInOwn;
  const btTransform frameInOther = other ? other->body_->getWorldTransform().inverse() * frameInWorld : frameInWorld;
  constraint_ = MakeConstraint(*own->body_, other ? other->body_.get() : nullptr, frameInOwn, frameInOther);
  if (!constraint_) return false;
  world.world_->addConstraint(constraint_.get(), true);
  ownConnected_ = own;
  otherConnected_ = other;
  return true;
}

void Joint3D::Disconnect() {
  if (!constraint_) return;
  if (world_) world_->world_->removeConstraint(constraint_.get());
  constraint_.reset();
  ownConnected_ = nullptr;
  otherConnected_ = nullptr;
}

}  // namespace engine

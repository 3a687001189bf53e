/*
 * Keeps one Bullet rigid body in line with a component's settings and with the colliders attached
 * to it. The Bullet body exists from construction, so it can be configured before it enters a
 * world; enabling and disabling only add it to the world and take it out. Changes to mass, gravity
 * use and the kinematic switch all go through ApplyMassProperties, and RebuildCompound ends there
 * too, because inertia depends on the shape it has just chosen. Velocities and impulses act on the
 * Bullet body at once, while continuous forces are gathered in pendingForce_ and queued with the
 * world.
 */
#include "platform/physics3d/Rigidbody3D.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics3d/BulletMath.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Physics3DWorld.h"

namespace engine {

namespace {
bool IsFraction(float value) { return value >= 0 && value <= 1; }
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
std::string Text(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
// How close to the body's own pose a lone collider must sit to serve as the body's shape.
constexpr float kCentredTolerance = 1e-8f;
}  // namespace

// The body gets no motion state, so Bullet does not push poses to the transform by itself. Its
// inertia starts at zero and is worked out once colliders give it a shape.
Rigidbody3D::Rigidbody3D() : compound_(std::make_unique<btCompoundShape>(false, 0)) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setDamping(drag_, angularDrag_);
}

Rigidbody3D::~Rigidbody3D() {
  if (world_) {
    world_->ReleaseBody(*this);
    world_->RemoveBody(*this);
  }
}

void Rigidbody3D::OnEnable() {
  world_ = Physics3DWorld::Current();
  if (!world_) {
    Log::Error("Rigidbody3D on '" + gameObject().Name() + "' needs a running engine to simulate it");
    return;
  }
  world_->AddBody(*this);
}

// world_ stays set after this, so a non-null world_ does not mean the body is being simulated; the
// methods below ask InSimulation() for that.
void Rigidbody3D::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody3D::OnDestroy() {
  if (world_) world_->ReleaseBody(*this);
}

void Rigidbody3D::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (kinematic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  // The new mass and flags must be in place before the body is added again, so that it re-enters
  // the world as its new kind.
  ApplyMassProperties();
  if (InSimulation()) world_->ReaddBody(*this);
}

void Rigidbody3D::SetMass(float mass) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negative values.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("Rigidbody3D on '" + gameObject().Name() + "': the mass must be above 0; got " + std::to_string(mass));
    return;
  }
  mass_ = mass;
  ApplyMassProperties();
}

void Rigidbody3D::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyMassProperties();
}

void Rigidbody3D::SetDrag(float drag) {
  if (!IsFraction(drag)) {
    Log::Error("Rigidbody3D on '" + gameObject().Name() + "': the drag runs from 0 to 1; got " + std::to_string(drag));
    return;
  }
  drag_ = drag;
  // Bullet takes both dampings in one call, so the angular one is passed again unchanged. Damping
  // is the share of velocity lost per second: 0.5 halves it each second.
  body_->setDamping(drag_, angularDrag_);
}

void Rigidbody3D::SetAngularDrag(float drag) {
  if (!IsFraction(drag)) {
    Log::Error("Rigidbody3D on '" + gameObject().Name() + "': the angular drag runs from 0 to 1; got " +
               std::to_string(drag));
    return;
  }
  angularDrag_ = drag;
  body_->setDamping(drag_, angularDrag_);
}

Vector3 Rigidbody3D::Velocity() const { return FromBt(body_->getLinearVelocity()); }

// A value that is not a number would reach the body's pose and, through contacts, its neighbours'.
bool Rigidbody3D::RefuseUnlessFinite(Vector3 value, const char* what) const {
  if (IsFinite(value)) return false;
  Log::Error("Rigidbody3D on '" + gameObject().Name() + "': the " + what + " must be a finite number; got " + Text(value));
  return true;
}

void Rigidbody3D::SetVelocity(Vector3 velocity) {
  if (kinematic_ || RefuseUnlessFinite(velocity, "velocity")) return;
  body_->setLinearVelocity(ToBt(velocity));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect.
  body_->activate(true);
}

Vector3 Rigidbody3D::AngularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody3D::SetAngularVelocity(Vector3 radiansPerSecond) {
  if (kinematic_ || RefuseUnlessFinite(radiansPerSecond, "angular velocity")) return;
  body_->setAngularVelocity(ToBt(radiansPerSecond));
  body_->activate(true);
}

void Rigidbody3D::AddForce(Vector3 force, ForceMode3D mode) {
  if (kinematic_ || RefuseUnlessFinite(force, "force")) return;
  if (mode == ForceMode3D::Impulse) {
    // Changes the velocity immediately by impulse over mass: an impulse of 10 on a mass of 2 adds
    // 5 to the speed.
    body_->applyCentralImpulse(ToBt(force));
    body_->activate(true);
    return;
  }
  pendingForce_ += force;
  if (InSimulation()) world_->QueueForce(*this);
  else forceQueued_ = true;  // queued when it enters the world
}

// While simulated, the pose comes from Bullet, so a transform moved by game code shows here only
// once a step has picked it up.
Vector3 Rigidbody3D::Position() const {
  return InSimulation() ? FromBt(body_->getWorldTransform().getOrigin()) : transform().Position();
}

Quaternion Rigidbody3D::Rotation() const {
  return InSimulation() ? FromBt(body_->getWorldTransform().getRotation()) : transform().Rotation();
}

// The shapes belong to the colliders; the compound only points at them, so emptying it frees none
// of them.
void Rigidbody3D::RebuildCompound() {
  while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  const Transform& own = transform();
  const Quaternion inverse = own.Rotation().Inverse();
  const Vector3 origin = own.Position();
  extent_ = 0;
  bool centred = colliders_.size() == 1;
  for (Collider3D* collider : colliders_) {
    Vector3 position;
    Quaternion rotation;
    collider->WorldPose(position, rotation);
    // Taken into the body's own frame: with an unrotated body at (10, 0, 0), a collider at (12, 0,
    // 0) gets the offset (2, 0, 0). Scale is not undone here.
    const Vector3 offset = inverse * (position - origin);
    const Quaternion turn = inverse * rotation;
    // The length is squared, so the tolerance allows an offset of about 0.0001. The sign of w is
    // ignored because a quaternion and its negation are the same rotation.
    centred = centred && offset.SquaredLength() < kCentredTolerance && std::fabs(std::fabs(turn.w) - 1) < kCentredTolerance;
    compound_->addChildShape(ToBt(offset, turn), collider->shape_.get());
    // Zero stands for "none yet", so the first collider sets the extent and later ones can only
    // lower it: 0.5 then 0.2 leaves 0.2.
    extent_ = extent_ == 0 ? collider->extent_ : std::min(extent_, collider->extent_);
  }
  // One collider at the body's origin is the body's shape itself: Bullet sweeps only convex
  // shapes, so this is what lets a fast ball use continuous collision.
  body_->setCollisionShape(centred ? colliders_.front()->shape_.get() : static_cast<btCollisionShape*>(compound_.get()));
  // A Bullet body has a single friction and restitution, so the first collider's material speaks
  // for all of them. Without colliders the previous values stay.
  if (!colliders_.empty()) {
    const PhysicsMaterial3D& material = colliders_.front()->material_;
    body_->setFriction(material.friction);
    body_->setRestitution(material.bounciness);
  }
  // Continuous collision for what falls fast: a sweep once a sub-step moves it farther than it is thick.
  body_->setCcdMotionThreshold(extent_);
  body_->setCcdSweptSphereRadius(extent_ * 0.8f);
  ApplyMassProperties();
}

void Rigidbody3D::ApplyMassProperties() {
  btVector3 inertia(0, 0, 0);
  if (kinematic_) {
    body_->setMassProps(0, inertia);
    // Setting a mass of 0 makes Bullet flag the body as static, so that flag is cleared
    // afterwards, leaving it kinematic only.
    body_->setCollisionFlags((body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
    body_->setActivationState(DISABLE_DEACTIVATION);
  } else {
    if (!colliders_.empty()) body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->setCollisionFlags(body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
    // Bullet's ordinary activation call cannot leave DISABLE_DEACTIVATION, so the state is forced;
    // otherwise a body that was once kinematic could never sleep again.
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  body_->updateInertiaTensor();
  // The flag keeps the world from giving the body its gravity when it is added or when the world's
  // gravity changes.
  body_->setFlags(useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  if (world_ && InSimulation()) {
    // Must follow setMassProps, since Bullet turns the acceleration into a force using the current
    // mass and ignores the call for a mass of 0.
    body_->setGravity(useGravity_ && !kinematic_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
  }
}

}  // namespace engine

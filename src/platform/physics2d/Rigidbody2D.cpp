/*
 * Keeps one Chipmunk body in line with the component's settings and with the colliders attached to
 * it. The body lives as long as the component, while enabling and disabling only move it into and
 * out of the running world. Setters can therefore write to the body at any time, but calls on the
 * world wait for InSimulation. Each attached collider points back here through `body_`, and that
 * pointer has to be cleared before this object goes.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics2d/ChipmunkArena.h"
#include "platform/physics2d/ChipmunkMath.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Pose2D.h"

namespace engine {

namespace {

// Moment per unit mass of a body whose colliders have no area (none, or only thin edges):
// a solid disc of radius 0.5.
constexpr double kMomentPerMassWithoutArea = 0.125;

cpBodyType ToChipmunk(BodyType2D type) {
  switch (type) {
    case BodyType2D::Kinematic:
      return CP_BODY_TYPE_KINEMATIC;
    case BodyType2D::Static:
      return CP_BODY_TYPE_STATIC;
    case BodyType2D::Dynamic:
      break;
  }
  return CP_BODY_TYPE_DYNAMIC;
}

// Chipmunk's integration with this body's gravity scale and drags on top; only bodies that set
// one of them pay for it. The settings come from the body's slot (ChipmunkArena::TuningOf), and
// the drags scale the velocities in place: nothing else changes during a sub-step.
void IntegrateWithScaleAndDrag(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
  const ChipmunkArena::BodyTuning& tuning = ChipmunkArena::TuningOf(body);
  // Gravity is scaled before the standard integration and drag is applied after it, so drag also
  // slows the speed gained in this sub-step. Dividing rather than subtracting means that even a
  // huge drag cannot reverse the motion: drag 2 with dt 0.02 divides the velocity by 1.04.
  cpBodyUpdateVelocity(body, cpvmult(gravity, tuning.gravityScale), damping, dt);
  if (tuning.linearDrag > 0) body->v = cpvmult(body->v, 1.0 / (1.0 + tuning.linearDrag * dt));
  if (tuning.angularDrag > 0) body->w /= 1.0 + tuning.angularDrag * dt;
}

// A body that is being destroyed doesn't count, so the colliders beneath it can be taken over by
// the body passed as `except`.
bool IsOwnBody(const Component& component, const Rigidbody2D& except) {
  const auto* body = dynamic_cast<const Rigidbody2D*>(&component);
  return body && body != &except && body->IsAlive() && !body->IsMarkedForDestroy();
}

}  // namespace

// Starts with mass 1, matching the default of `mass_`, and the moment that belongs to it. The user
// data leads from the Chipmunk body back to this component.
Rigidbody2D::Rigidbody2D() : body_(ChipmunkArena::NewBody(1, kMomentPerMassWithoutArea)) {
  cpBodySetUserData(body_, this);
}

// The body is freed last, after the world has let go of it and no collider refers to this
// component.
Rigidbody2D::~Rigidbody2D() {
  if (InSimulation()) world_->RemoveBody(*this);
  for (Collider2D* collider : colliders_) collider->body_ = nullptr;
  ChipmunkArena::FreeBody(body_);
}

void Rigidbody2D::OnEnable() {
  world_ = Physics2DWorld::Current();
  if (!world_) {
    Log::Error("Rigidbody2D on '" + gameObject().Name() + "' needs a running engine to simulate it");
    return;
  }
  world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (InSimulation()) world_->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
  // Its colliders fall back to the next body up the hierarchy, or become static.
  while (!colliders_.empty()) {
    // The collider is unlinked on both sides before it is added again, so it no longer names this
    // body when the world places it. Taking from the back until the list is empty keeps no
    // iterator across that call.
    Collider2D* collider = colliders_.back();
    colliders_.pop_back();
    collider->body_ = nullptr;
    if (world_ && collider->IsActiveAndEnabled() && !collider->IsMarkedForDestroy())
      world_->AddCollider(*collider);
  }
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  if (type == type_) return;
  type_ = type;
  cpBodySetType(body_, ToChipmunk(type));
  if (InSimulation())
    world_->BodyTypeChanged(*this);
  else
    ApplyMass();
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("Rigidbody2D on '" + gameObject().Name() + "': a mass must be above 0 and finite; got " +
               std::to_string(mass));
    return;
  }
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Error("Rigidbody2D on '" + gameObject().Name() + "': a gravity scale must be finite");
    return;
  }
  gravityScale_ = scale;
  UseVelocityIntegrator();
  if (InSimulation()) world_->BodySettingsChanged(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) {
    Log::Error("Rigidbody2D on '" + gameObject().Name() + "': a drag must be 0 or more; got " +
               std::to_string(drag));
    return;
  }
  linearDrag_ = drag;
  UseVelocityIntegrator();
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) {
    Log::Error("Rigidbody2D on '" + gameObject().Name() + "': an angular drag must be 0 or more; got " +
               std::to_string(drag));
    return;
  }
  angularDrag_ = drag;
  UseVelocityIntegrator();
}

void Rigidbody2D::UseVelocityIntegrator() {
  ChipmunkArena::TuningOf(body_) = {gravityScale_, linearDrag_, angularDrag_};
  // Settings of 1, 0 and 0 make the custom integrator equal to Chipmunk's own, so the body goes
  // back to the plain function once they are all restored.
  const bool plain = gravityScale_ == 1 && linearDrag_ == 0 && angularDrag_ == 0;
  cpBodySetVelocityUpdateFunc(body_, plain ? cpBodyUpdateVelocity : IntegrateWithScaleAndDrag);
}

Vector2 Rigidbody2D::Velocity() const { return FromCp(cpBodyGetVelocity(body_)); }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (type_ == BodyType2D::Dynamic) cpBodySetVelocity(body_, ToCp(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return static_cast<float>(cpBodyGetAngularVelocity(body_)) * Pose2D::kRadiansToDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (type_ == BodyType2D::Dynamic)
    cpBodySetAngularVelocity(body_, degreesPerSecond * Pose2D::kDegreesToRadians);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (type_ != BodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) {
    // Acts at once, in or out of the world: an impulse of 6 on a mass of 2 adds 3 to the velocity.
    cpBodySetVelocity(body_, cpvadd(cpBodyGetVelocity(body_), ToCp(force / mass_)));
    return;
  }
  if (!InSimulation()) return;  // there is no next step for it to act in
  // Forces added between two steps sum up, and the world is told so that it clears the sum after
  // the step.
  cpBodySetForce(body_, cpvadd(cpBodyGetForce(body_), ToCp(force)));
  world_->QueueForceReset(*this);
}

Vector2 Rigidbody2D::Position() const { return FromCp(cpBodyGetPosition(body_)); }

float Rigidbody2D::Rotation() const {
  return static_cast<float>(cpBodyGetAngle(body_)) * Pose2D::kRadiansToDegrees;
}

void Rigidbody2D::MovePosition(Vector2 position) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.Position().z});
}

void Rigidbody2D::MoveRotation(float degrees) {
  // Replaces the whole rotation, so a tilt about x or y is lost.
  transform().SetRotation(Pose2D::TurnAboutZ(degrees * Pose2D::kDegreesToRadians));
}

void Rigidbody2D::AdoptColliders(GameObject& object) {
  for (const auto& owned : object.Components()) {
    auto* collider = dynamic_cast<Collider2D*>(owned.get());
    if (!collider || !collider->IsAlive() || collider->IsMarkedForDestroy() ||
        !collider->IsActiveAndEnabled())
      continue;
    // A collider already simulated with this body is left alone. One that is static or belongs to
    // another body is taken out first, then added again so that its body is chosen anew.
    if (collider->body_ == this && collider->InSimulation()) continue;
    world_->RemoveCollider(*collider);
    world_->AddCollider(*collider);
  }
  for (Transform* child : object.transform().Children()) {
    GameObject& descendant = child->gameObject();
    // Skipping an inactive object skips its whole subtree, since nothing below it can be active
    // either.
    if (!descendant.ActiveInHierarchy()) continue;
    const auto& components = descendant.Components();
    const bool ownBody = std::any_of(components.begin(), components.end(),
                                     [this](const auto& c) { return IsOwnBody(*c, *this); });
    if (!ownBody) AdoptColliders(descendant);
  }
}

void Rigidbody2D::Attach(Collider2D& collider) {
  // A second entry for the same collider would count its area twice in ApplyMass and leave the
  // body too light.
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}

void Rigidbody2D::Detach(Collider2D& collider) {
  const auto found = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (found != colliders_.end()) colliders_.erase(found);
}

void Rigidbody2D::ApplyMass() {
  if (type_ != BodyType2D::Dynamic) return;  // Chipmunk gives other bodies infinite mass
  double area = 0;
  // The first pass sums the area of the solid shapes, the second hands out shares: mass 6 over
  // areas 1 and 2 gives 2 and 4. Triggers get 0, so they don't shift the centre of mass.
  for (const Collider2D* collider : colliders_)
    if (collider->InSimulation() && !collider->IsTrigger())
      for (cpShape* shape : collider->shapes_) area += cpShapeGetArea(shape);
  const bool spread = area > 1e-12;
  for (const Collider2D* collider : colliders_) {
    if (!collider->InSimulation()) continue;
    for (cpShape* shape : collider->shapes_) {
      const double mass = spread && !collider->IsTrigger() ? mass_ * cpShapeGetArea(shape) / area : 0.0;
      // Setting a shape's mass wakes the body and recomputes its mass from all its shapes, so
      // unchanged values are skipped.
      if (cpShapeGetMass(shape) != mass) cpShapeSetMass(shape, mass);
    }
  }
  // Has to follow the loop, because zeroing a shape's mass there makes Chipmunk recompute the
  // body's mass and would overwrite these values. A mass of 2 gets a moment of 0.25.
  if (!spread) {
    cpBodySetMass(body_, mass_);
    cpBodySetMoment(body_, mass_ * kMomentPerMassWithoutArea);
  }
}

float Rigidbody2D::SmallestExtent() const {
  float smallest = 0;
  // Here 0 stands for "none found yet", so colliders without an extent are passed over: 0, 0.5 and
  // 0.2 give 0.2.
  for (const Collider2D* collider : colliders_)
    if (collider->InSimulation() && collider->extent_ > 0 && (smallest == 0 || collider->extent_ < smallest))
      smallest = collider->extent_;
  return smallest;
}

}  // namespace engine

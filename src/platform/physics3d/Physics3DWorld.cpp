#include "platform/physics3d/Physics3DWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/ContactDelivery.h"
#include "platform/physics3d/BulletMath.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Collision3D.h"
#include "platform/physics3d/Joint3D.h"
#include "platform/physics3d/Rigidbody3D.h"

namespace engine {

namespace {

// The per-step passes visit each body's transform, a heap object of its own: fetching a few
// entries ahead hides most of the memory latency with thousands of bodies.
constexpr std::size_t kPrefetchAhead = 8;

// What a Bullet collision object stands for, in its user index; its user pointer is the
// Collider3D (static, trigger) or the Rigidbody3D (body).
enum ObjectKind : int { kStatic = 0, kTrigger = 1, kBody = 2 };

// Whether `transform` or an ancestor below `stop` changed after `stamp`.
bool ChangedSince(const Transform* transform, const Transform* stop, std::uint64_t stamp) {
  for (; transform && transform != stop; transform = transform->Parent())
    if (transform->ChangeStamp() > stamp) return true;
  return false;
}

// The collider a contact point belongs to: a standalone object's own collider, or the body's
// compound child the point names.
Collider3D* ColliderAt(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() != kBody) return static_cast<Collider3D*>(object.getUserPointer());
  const auto& colliders = static_cast<Rigidbody3D*>(object.getUserPointer())->AttachedColliders();
  if (colliders.empty()) return nullptr;
  const std::size_t index = childIndex >= 0 ? static_cast<std::size_t>(childIndex) : 0;
  return index < colliders.size() ? colliders[index] : nullptr;
}

Vector3 VelocityOf(const btCollisionObject& object) {
  if (object.getUserIndex() != kBody) return {};
  return FromBt(static_cast<const btRigidBody&>(object).getLinearVelocity());
}

}  // namespace

// Decides which broadphase pairs Bullet tests at all: the layer rule, then the kinds.
class Physics3DWorld::PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto& x = *static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto& y = *static_cast<const btCollisionObject*>(b->m_clientObject);
    const int kinds = x.getUserIndex() | (y.getUserIndex() << 2);
    // The common pairs first: two bodies, or a body and a static collider.
    if (kinds == (kBody | kBody << 2)) return !x.isStaticOrKinematicObject() || !y.isStaticOrKinematicObject();
    if (kinds == (kBody | kStatic << 2)) return !x.isStaticOrKinematicObject();
    if (kinds == (kStatic | kBody << 2)) return !y.isStaticOrKinematicObject();
    // A trigger and a body (dynamic or kinematic) that it does not ride on; nothing else.
    if (x.getUserIndex() == kTrigger && y.getUserIndex() == kBody) return !FollowsBody(x, y);
    if (y.getUserIndex() == kTrigger && x.getUserIndex() == kBody) return !FollowsBody(y, x);
    return false;
  }

 private:
  // A trigger does not report the body it moves with.
  static bool FollowsBody(const btCollisionObject& trigger, const btCollisionObject& body) {
    if (trigger.getUserIndex() != kTrigger || body.getUserIndex() != kBody) return false;
    return static_cast<const Collider3D*>(trigger.getUserPointer())->AttachedRigidbody() ==
           static_cast<const Rigidbody3D*>(body.getUserPointer());
  }
};

Physics3DWorld::Physics3DWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
  world_->setGravity(ToBt(gravity_));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Bullet refreshes the bounds of awake objects only; whatever this layer moves or reshapes while
  // it sleeps (static colliders, triggers, teleported bodies) gets its bounds refreshed at once.
  world_->setForceUpdateAllAabbs(false);
}

Physics3DWorld::~Physics3DWorld() {
  // The engine destroys its scene first, so this is normally empty; whatever is left leaves
  // cleanly so that its component can be destroyed later without touching a freed world.
  while (!joints_.empty()) {
    Joint3D& joint = *joints_.back();
    RemoveJoint(joint);
    joint.world_ = nullptr;
  }
  while (!bodies_.empty()) {
    Rigidbody3D& body = *bodies_.back().body;
    RemoveBody(body);
    body.world_ = nullptr;
  }
  while (!standalone_.empty()) {
    Collider3D& collider = *standalone_.back().collider;
    RemoveCollider(collider);
    collider.world_ = nullptr;
  }
}

Physics3DWorld* Physics3DWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->physics3d() : nullptr;
}

void Physics3DWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
}

void Physics3DWorld::SetLayersCollide(int a, int b, bool collide) {
  if (!layers_.SetCollide(a, b, collide)) {
    Log::Error("SetLayersCollide: layers run from 0 to 31; got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  seenLayerChanges_ = GameObject::LayerChangeCount() - 1;  // the next step files every object again
}

void Physics3DWorld::SetMaxSubSteps(int count) {
  if (count < 1) {
    Log::Error("SetMaxSubSteps: needs at least 1; got " + std::to_string(count));
    return;
  }
  maxSubSteps_ = count;
}

// ---- bodies ----

void Physics3DWorld::AddBody(Rigidbody3D& body) {
  if (body.InSimulation()) return;
  body.world_ = this;
  Transform& transform = body.transform();
  btRigidBody& bullet = *body.body_;
  const btTransform pose = ToBt(transform.Position(), transform.Rotation());
  bullet.setWorldTransform(pose);
  bullet.setInterpolationWorldTransform(pose);
  bullet.setUserIndex(kBody);
  body.worldSlot_ = bodies_.size();
  bodies_.push_back({&body, &transform, false, {}, {}});
  AdoptColliders(body);
  body.RebuildCompound();
  InsertObject(bullet, body.gameObject().Layer(), true);
  body.ApplyMassProperties();
  if (body.forceQueued_) {
    body.forceQueued_ = false;
    QueueForce(body);
  }
  ConnectJoints();
}

void Physics3DWorld::RemoveBody(Rigidbody3D& body) {
  if (!body.InSimulation()) return;
  DisconnectJointsOf(body);
  for (Collider3D* collider : body.colliders_) {
    journal_.Forget(*collider);
    collider->inWorld_ = false;  // waits for its body to come back
  }
  body.colliders_.clear();
  body.RebuildCompound();
  world_->removeRigidBody(body.body_.get());
  if (body.forceQueued_) {
    forcedBodies_.erase(std::find(forcedBodies_.begin(), forcedBodies_.end(), &body));
    body.forceQueued_ = false;
    body.pendingForce_ = {};
  }
  const std::size_t slot = body.worldSlot_;
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = bodies_.back();
    bodies_[slot].body->worldSlot_ = slot;
  }
  bodies_.pop_back();
  body.worldSlot_ = Rigidbody3D::kNoSlot;
}

void Physics3DWorld::ReaddBody(Rigidbody3D& body) {
  // A kinematic switch changes which pairs the filter admits: Bullet forgets the body's pairs on
  // removal; its contacts are kept in the journal, so a touching pair does not enter again.
  world_->removeRigidBody(body.body_.get());
  InsertObject(*body.body_, body.gameObject().Layer(), true);
  body.ApplyMassProperties();
  bodies_[body.worldSlot_].kinematicMoving = false;
}

void Physics3DWorld::AdoptColliders(Rigidbody3D& body) {
  for (Collider3D* collider : body.gameObject().GetComponentsInChildren<Collider3D>()) {
    if (collider->world_ != this || FindBody(*collider) != &body) continue;
    if (collider->isTrigger_) {
      collider->body_ = &body;
      if (std::find(body.followers_.begin(), body.followers_.end(), collider) == body.followers_.end())
        body.followers_.push_back(collider);
      continue;
    }
    if (collider->inWorld_) RemoveCollider(*collider);  // it stood alone until now
    if (!collider->shape_ || collider->placedScale_ != collider->transform().LossyScale()) collider->RebuildShape();
    collider->body_ = &body;
    collider->inWorld_ = true;
    body.colliders_.push_back(collider);
  }
}

void Physics3DWorld::QueueForce(Rigidbody3D& body) {
  if (body.forceQueued_) return;
  body.forceQueued_ = true;
  forcedBodies_.push_back(&body);
}

void Physics3DWorld::ReleaseBody(Rigidbody3D& body) {
  // Triggers that followed it stand alone; solid colliders waiting for it find their next body or
  // become static.
  for (Collider3D* follower : body.followers_)
    if (follower->body_ == &body) follower->body_ = nullptr;
  body.followers_.clear();
  std::vector<Collider3D*> orphans = body.colliders_;
  for (Collider3D* collider : body.gameObject().GetComponentsInChildren<Collider3D>(true))
    if (collider->body_ == &body && !collider->isTrigger_) orphans.push_back(collider);
  RemoveBody(body);
  body.world_ = nullptr;
  for (Collider3D* collider : orphans) {
    if (collider->body_ != &body) continue;
    collider->body_ = nullptr;
    collider->inWorld_ = false;
    if (collider->world_ == this && collider->Enabled() && collider->gameObject().ActiveInHierarchy())
      AddCollider(*collider);
  }
}

// ---- colliders ----

Rigidbody3D* Physics3DWorld::FindBody(const Collider3D& collider) {
  for (const GameObject* object = &collider.gameObject(); object; object = object->ParentObject()) {
    for (const auto& component : object->Components()) {
      auto* body = dynamic_cast<Rigidbody3D*>(component.get());
      if (body && body->IsAlive() && !body->IsMarkedForDestroy()) return body;
    }
  }
  return nullptr;
}

void Physics3DWorld::AddCollider(Collider3D& collider) {
  if (collider.inWorld_) return;
  collider.world_ = this;
  if (!collider.shape_ || collider.placedScale_ != collider.transform().LossyScale()) collider.RebuildShape();
  Rigidbody3D* body = FindBody(collider);
  if (collider.isTrigger_) {
    collider.body_ = body;
    if (body) body->followers_.push_back(&collider);
    AddStandalone(collider);
    return;
  }
  if (!body) {
    AddStandalone(collider);
    return;
  }
  collider.body_ = body;
  // A body that is not in the world yet takes the collider in with it.
  if (body->InSimulation()) AttachToBody(collider, *body);
}

void Physics3DWorld::RemoveCollider(Collider3D& collider) {
  if (collider.isTrigger_ && collider.body_) {
    auto& followers = collider.body_->followers_;
    followers.erase(std::remove(followers.begin(), followers.end(), &collider), followers.end());
  }
  if (!collider.inWorld_) return;
  journal_.Forget(collider);
  if (collider.object_ && collider.object_->getBroadphaseHandle()) {
    world_->removeCollisionObject(collider.object_.get());
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
      if (standalone_[i].collider != &collider) continue;
      standalone_[i] = standalone_.back();
      standalone_.pop_back();
      break;
    }
  } else if (collider.body_) {
    DetachFromBody(collider);
  }
  collider.inWorld_ = false;
}

void Physics3DWorld::RefreshCollider(Collider3D& collider) {
  if (!collider.inWorld_) return;
  if (collider.object_ && collider.object_->getBroadphaseHandle()) {
    collider.object_->setCollisionShape(collider.shape_.get());
    collider.object_->setFriction(collider.material_.friction);
    collider.object_->setRestitution(collider.material_.bounciness);
    Vector3 position;
    Quaternion rotation;
    collider.WorldPose(position, rotation);
    collider.object_->setWorldTransform(ToBt(position, rotation));
    world_->updateSingleAabb(collider.object_.get());
    CleanPairs(*collider.object_);
  } else if (collider.body_ && collider.body_->InSimulation()) {
    collider.body_->RebuildCompound();
    world_->updateSingleAabb(collider.body_->body_.get());
    CleanPairs(*collider.body_->body_);
  }
}

void Physics3DWorld::AddStandalone(Collider3D& collider) {
  if (!collider.object_) collider.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *collider.object_;
  object.setCollisionShape(collider.shape_.get());
  object.setUserPointer(&collider);
  object.setUserIndex(collider.isTrigger_ ? kTrigger : kStatic);
  object.setCollisionFlags(collider.isTrigger_ ? btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                               : btCollisionObject::CF_STATIC_OBJECT);
  object.setFriction(collider.material_.friction);
  object.setRestitution(collider.material_.bounciness);
  Vector3 position;
  Quaternion rotation;
  collider.WorldPose(position, rotation);
  object.setWorldTransform(ToBt(position, rotation));
  // Static things sleep: only awake bodies are tested against them. A moved trigger wakes (below).
  object.forceActivationState(collider.isTrigger_ ? ACTIVE_TAG : ISLAND_SLEEPING);
  InsertObject(object, collider.gameObject().Layer(), false);
  standalone_.push_back({&collider, &collider.transform()});
  collider.inWorld_ = true;
}

void Physics3DWorld::AttachToBody(Collider3D& collider, Rigidbody3D& body) {
  collider.inWorld_ = true;
  body.colliders_.push_back(&collider);
  body.RebuildCompound();
  world_->updateSingleAabb(body.body_.get());
  CleanPairs(*body.body_);
}

void Physics3DWorld::DetachFromBody(Collider3D& collider) {
  Rigidbody3D& body = *collider.body_;
  auto& list = body.colliders_;
  list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
  if (!body.InSimulation()) return;
  body.RebuildCompound();
  world_->updateSingleAabb(body.body_.get());
  CleanPairs(*body.body_);
}

void Physics3DWorld::InsertObject(btCollisionObject& object, int layer, bool isBody) {
  const int group = static_cast<int>(1u << layer);
  const int mask = static_cast<int>(layers_.Mask(layer));
  if (isBody)
    world_->addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
  else
    world_->addCollisionObject(&object, group, mask);
}

void Physics3DWorld::CleanPairs(btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
    world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

// ---- joints ----

void Physics3DWorld::AddJoint(Joint3D& joint) {
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
  joint.world_ = this;
  joint.TryConnect(*this);
}

void Physics3DWorld::RemoveJoint(Joint3D& joint) {
  joint.Disconnect();
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
}

void Physics3DWorld::ConnectJoints() {
  for (Joint3D* joint : joints_)
    if (!joint->IsConnected()) joint->TryConnect(*this);
}

void Physics3DWorld::DisconnectJointsOf(Rigidbody3D& body) {
  for (Joint3D* joint : joints_)
    if (joint->ownConnected_ == &body || joint->otherConnected_ == &body) joint->Disconnect();
}

// ---- the step ----

void Physics3DWorld::Step(float fixedDelta) {
  if (busy_) {
    Log::Error("Physics3DWorld::Step was called from inside a physics step or its notifications; refused");
    return;
  }
  if (!(fixedDelta > 0)) return;
  if (bodies_.empty() && standalone_.empty()) return;  // a 2D game pays nothing for the 3D world
  busy_ = true;
  FollowTransforms();
  const int subSteps = SubStepsFor(fixedDelta);
  lastSubSteps_ = subSteps;
  const btScalar subDelta = fixedDelta / static_cast<btScalar>(subSteps);
  for (int i = 0; i < subSteps; ++i) {
    MoveKinematics(static_cast<float>(i + 1) / static_cast<float>(subSteps));
    ApplyQueuedForces();  // Bullet clears forces after every call; a force lasts the whole step
    world_->stepSimulation(subDelta, 0);
    ReadContacts();
  }
  ClearForces();
  WriteBack();
  syncedStamp_ = Transform::ChangeClock();
  Deliver();
  busy_ = false;
}

// The touching pairs after a sub-step, from Bullet's contact manifolds, into the journal.
void Physics3DWorld::ReadContacts() {
  journal_.BeginScan();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    const bool trigger = a.getUserIndex() == kTrigger || b.getUserIndex() == kTrigger;
    const Vector3 relativeVelocity = VelocityOf(b) - VelocityOf(a);
    // Two single shapes: every point is of the same pair, and the deepest stands for it.
    const bool singleShapes = !a.getCollisionShape()->isCompound() && !b.getCollisionShape()->isCompound();
    int deepest = 0;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (singleShapes) {
        if (point.getDistance() < manifold.getContactPoint(deepest).getDistance()) deepest = p;
        if (p + 1 < manifold.getNumContacts()) continue;
      }
      const btManifoldPoint& chosen = singleShapes ? manifold.getContactPoint(deepest) : point;
      Collider3D* first = ColliderAt(a, chosen.m_index0);
      Collider3D* second = ColliderAt(b, chosen.m_index1);
      if (!first || !second) continue;
      // Bullet's normal is on b, pointing towards a.
      journal_.Touch(*first, *second, FromBt(chosen.getPositionWorldOnB()), -FromBt(chosen.m_normalWorldOnB),
                     static_cast<float>(chosen.getDistance()), relativeVelocity, trigger);
    }
  }
  journal_.EndScan();
}

void Physics3DWorld::FollowTransforms() {
  const bool anyMoved = Transform::ChangeClock() != syncedStamp_;
  const bool anyLayerSet = GameObject::LayerChangeCount() != seenLayerChanges_;
  seenLayerChanges_ = GameObject::LayerChangeCount();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& entry = bodies_[i];
    if (i + kPrefetchAhead < bodies_.size()) __builtin_prefetch(bodies_[i + kPrefetchAhead].transform);
    entry.kinematicMoving = false;
    if (anyMoved && ChangedSince(entry.transform, nullptr, syncedStamp_)) FollowBody(entry);
    if (anyLayerSet && entry.body->body_->getBroadphaseHandle()) {
      btBroadphaseProxy& proxy = *entry.body->body_->getBroadphaseHandle();
      const int layer = entry.body->gameObject().Layer();
      proxy.m_collisionFilterGroup = static_cast<int>(1u << layer);
      proxy.m_collisionFilterMask = static_cast<int>(layers_.Mask(layer));
      CleanPairs(*entry.body->body_);
    }
  }
  for (StandaloneEntry& entry : standalone_) {
    // A trigger riding a dynamic body moved with the body's last write-back.
    const Rigidbody3D* rides = entry.collider->body_;
    if (rides && !rides->kinematic_ && !(anyMoved && ChangedSince(entry.transform, nullptr, syncedStamp_)))
      PlaceStandalone(entry);
  }
  if (!anyMoved && !anyLayerSet) return;
  for (StandaloneEntry& entry : standalone_) {
    if (anyMoved && ChangedSince(entry.transform, nullptr, syncedStamp_)) PlaceStandalone(entry);
    if (anyLayerSet) {
      btBroadphaseProxy& proxy = *entry.collider->object_->getBroadphaseHandle();
      const int layer = entry.collider->gameObject().Layer();
      proxy.m_collisionFilterGroup = static_cast<int>(1u << layer);
      proxy.m_collisionFilterMask = static_cast<int>(layers_.Mask(layer));
      CleanPairs(*entry.collider->object_);
    }
  }
  // Laid out after the passes: a rebuild may change the lists.
  for (Collider3D* collider : stale_) {
    collider->RebuildShape();
    RefreshCollider(*collider);
  }
  stale_.clear();
}

void Physics3DWorld::FollowBody(BodyEntry& entry) {
  Rigidbody3D& body = *entry.body;
  btRigidBody& bullet = *body.body_;
  const btTransform target = ToBt(entry.transform->Position(), entry.transform->Rotation());
  if (body.kinematic_) {
    // Carried there across the sub-steps (MoveKinematics), so it pushes what it meets.
    const btTransform& from = bullet.getWorldTransform();
    entry.fromPosition = FromBt(from.getOrigin());
    entry.fromRotation = FromBt(from.getRotation());
    entry.kinematicMoving = true;
  } else {
    bullet.setWorldTransform(target);
    bullet.setInterpolationWorldTransform(target);
    bullet.activate(true);
  }
  bool relayout = false;
  for (Collider3D* collider : body.colliders_) {
    if (collider->placedScale_ != collider->transform().LossyScale()) stale_.push_back(collider);
    else if (ChangedSince(&collider->transform(), entry.transform, syncedStamp_)) relayout = true;
  }
  if (relayout) {
    body.RebuildCompound();
    CleanPairs(bullet);
  }
}

void Physics3DWorld::PlaceStandalone(StandaloneEntry& entry) {
  Collider3D& collider = *entry.collider;
  if (collider.placedScale_ != entry.transform->LossyScale()) {
    stale_.push_back(&collider);
    return;
  }
  Vector3 position;
  Quaternion rotation;
  collider.WorldPose(position, rotation);
  collider.object_->setWorldTransform(ToBt(position, rotation));
  if (collider.isTrigger_) collider.object_->activate(true);
  world_->updateSingleAabb(collider.object_.get());
}

void Physics3DWorld::MoveKinematics(float fraction) {
  for (BodyEntry& entry : bodies_) {
    if (!entry.kinematicMoving) continue;
    btRigidBody& bullet = *entry.body->body_;
    const btTransform from = ToBt(entry.fromPosition, entry.fromRotation);
    const btTransform target = ToBt(entry.transform->Position(), entry.transform->Rotation());
    btTransform step;
    step.setOrigin(from.getOrigin().lerp(target.getOrigin(), fraction));
    step.setRotation(from.getRotation().slerp(target.getRotation(), fraction));
    // Bullet works out the velocity of a kinematic body from its move since the last sub-step.
    bullet.setWorldTransform(fraction >= 1 ? target : step);
  }
}

int Physics3DWorld::SubStepsFor(float fixedDelta) const {
  const float gravity = gravity_.Length();
  float worst = 0;  // the largest (distance per second) / (extent) over dynamic bodies
  for (const BodyEntry& entry : bodies_) {
    const Rigidbody3D& body = *entry.body;
    // A convex body is swept by Bullet's continuous collision; only compounds need sub-steps.
    if (body.kinematic_ || body.extent_ <= 0 || !body.body_->isActive() || body.body_->getCollisionShape()->isConvex())
      continue;
    const float speed = static_cast<float>(body.body_->getLinearVelocity().length()) +
                        (body.useGravity_ ? gravity * fixedDelta : 0.f);
    worst = std::max(worst, speed / body.extent_);
  }
  const float steps = std::floor(worst * fixedDelta) + 1;
  return steps < static_cast<float>(maxSubSteps_) ? static_cast<int>(steps) : maxSubSteps_;
}

void Physics3DWorld::ApplyQueuedForces() {
  for (Rigidbody3D* body : forcedBodies_) {
    body->body_->applyCentralForce(ToBt(body->pendingForce_));
    body->body_->activate(true);
  }
}

void Physics3DWorld::ClearForces() {
  for (Rigidbody3D* body : forcedBodies_) {
    body->pendingForce_ = {};
    body->forceQueued_ = false;
  }
  forcedBodies_.clear();
}

void Physics3DWorld::WriteBack() {
  // In the order the bodies entered: a ragdoll's parent bone is placed before its children.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& entry = bodies_[i];
    if (i + kPrefetchAhead < bodies_.size()) __builtin_prefetch(bodies_[i + kPrefetchAhead].transform, 1);
    const btRigidBody& bullet = *entry.body->body_;
    if (entry.body->kinematic_ || bullet.getActivationState() == ISLAND_SLEEPING) continue;
    const btTransform& pose = bullet.getWorldTransform();
    entry.transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
}

// ---- notifications ----

namespace {

// The 3D world's types and hooks for the shared contact delivery.
struct Contacts3D {
  using Collider = Collider3D;
  using Body = Rigidbody3D;
  using Collision = Collision3D;
  using Record = ContactRecord3D;

  static Body* BodyOf(Collider& collider) { return collider.AttachedRigidbody(); }
  static bool Hears(const GameObject&) { return true; }  // few bodies: every object is told
  static bool IsTrigger(const Record& record) { return record.trigger; }
  static bool IsEntry(const Record& record) { return record.entry; }
  // The record's normal points from first to second and its velocity is second's minus first's;
  // each side is told them from the incoming collider towards itself.
  static Collision ReportFor(const Record& record, Collider& incoming, Body* incomingBody, Collider& own,
                             Body* ownBody, bool ownIsFirst) {
    const float towardsOwn = ownIsFirst ? -1.f : 1.f;
    Collision collision(&incoming, &own, incomingBody, ownBody, record.relativeVelocity * -towardsOwn);
    if (record.entry) collision.AddContact({record.point, record.normal * towardsOwn, record.separation});
    return collision;
  }
  static constexpr auto kTriggerEnter = &Component::OnTriggerEnter3D;
  static constexpr auto kTriggerExit = &Component::OnTriggerExit3D;
  static constexpr auto kCollisionEnter = &Component::OnCollisionEnter3D;
  static constexpr auto kCollisionExit = &Component::OnCollisionExit3D;
};

}  // namespace

void Physics3DWorld::Deliver() {
  std::vector<ContactRecord3D>& records = journal_.Records();
  // Receivers may change the world (records are only added by a step), so read by index.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ContactRecord3D record = records[i];
    ContactDelivery<Contacts3D>::Deliver(record);
  }
  journal_.ClearRecords();
}

}  // namespace engine

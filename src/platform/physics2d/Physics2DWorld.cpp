#include "platform/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/ContactDelivery.h"
#include "platform/physics2d/ChipmunkMath.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/MovingShapeIndex.h"
#include "platform/physics2d/Pose2D.h"
#include "platform/physics2d/StaticShapeGrid.h"

namespace engine {

namespace {

// The per-step passes visit each body's transform, a heap object of its own: fetching a few
// entries ahead hides most of the memory latency with thousands of balls.
constexpr std::size_t kPrefetchAhead = 8;

// Chipmunk's callbacks run inside cpSpaceStep: they only write to the contact journal.
cpBool BeginContact(cpArbiter* arbiter, cpSpace*, cpDataPointer journal) {
  static_cast<ContactBuffer*>(journal)->RecordBegin(arbiter);
  return cpTrue;
}

void EndContact(cpArbiter* arbiter, cpSpace*, cpDataPointer journal) {
  static_cast<ContactBuffer*>(journal)->RecordSeparate(arbiter);
}

// Chipmunk multiplies the two shapes' elasticities each step; a contact bounces by the larger
// bounciness instead (see PhysicsMaterial2D). Friction needs no help: shapes carry the square
// root of their friction, so Chipmunk's product is the geometric mean.
cpBool MixBounce(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
  ContactBuffer::ApplyBounce(arbiter);
  return cpTrue;
}

// The cosine and sine of a turn without trigonometry: a short series on the turn halved until it
// is small (off by less than 1e-12 there), doubled back up by the double-angle formulas. Balls
// rolling fast turn more than a quarter radian per sub-step, so the halving keeps them off the
// sine and cosine too. False for turns of kMostHalvings halvings or more.
constexpr cpFloat kSmallTurn = 0.25;
constexpr int kMostHalvings = 4;  // up to 4 radians per sub-step
bool TurnBySeries(cpFloat turn, cpVect& rotation) {
  int halvings = 0;
  for (; std::fabs(turn) >= kSmallTurn; ++halvings) {
    if (halvings == kMostHalvings) return false;
    turn *= 0.5;
  }
  const cpFloat t2 = turn * turn;
  cpFloat cosine = 1 - t2 / 2 * (1 - t2 / 12 * (1 - t2 / 30 * (1 - t2 / 56)));
  cpFloat sine = turn * (1 - t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72))));
  for (; halvings > 0; --halvings) {
    const cpFloat doubledSine = 2 * cosine * sine;
    cosine = cosine * cosine - sine * sine;
    sine = doubledSine;
  }
  rotation = cpv(cosine, sine);
  return true;
}

// Chipmunk's position update (cpBodyUpdatePosition), except for the turn: the rotation is
// carried forward by this sub-step's turn (TurnBySeries, then put back on the unit circle)
// instead of taking the sine and cosine of the whole angle, a large share of a step with
// thousands of spinning balls. Very large turns take the plain way.
void UpdatePosition(cpBody* body, cpFloat dt) {
  const cpVect p = body->p = cpvadd(body->p, cpvmult(cpvadd(body->v, body->v_bias), dt));
  const cpFloat turn = (body->w + body->w_bias) * dt;
  body->a += turn;
  cpVect rotation = cpv(body->transform.a, body->transform.b);  // (cos, sin) of the angle
  if (turn != 0) {
    cpVect step;
    if (TurnBySeries(turn, step)) {
      rotation = cpvrotate(rotation, step);
      rotation = cpvmult(rotation, (3 - cpvlengthsq(rotation)) / 2);  // back onto the unit circle
    } else {
      rotation = cpvforangle(body->a);
    }
  }
  const cpVect c = body->cog;
  body->transform = cpTransformNewTranspose(rotation.x, -rotation.y, p.x - (c.x * rotation.x - c.y * rotation.y),
                                            rotation.y, rotation.x, p.y - (c.x * rotation.y + c.y * rotation.x));
  body->v_bias = cpvzero;
  body->w_bias = 0;
}

// cpBodySetAngle then cpBodySetPosition on a kinematic body (which they do not wake), with one
// sine and cosine instead of two (the second call works them out again for the angle the first
// one set). Only for a body whose centre of mass is its origin, where the placement is the
// rotation and the position as given; any other takes Chipmunk's own two calls.
void PlaceKinematic(cpBody& body, cpFloat angle, cpVect position) {
  if (body.cog.x != 0 || body.cog.y != 0) {
    cpBodySetAngle(&body, angle);
    cpBodySetPosition(&body, position);
    return;
  }
  const cpVect rotation = cpvforangle(angle);
  body.a = angle;
  body.p = position;
  body.transform = cpTransformNewTranspose(rotation.x, -rotation.y, position.x, rotation.y, rotation.x, position.y);
}

// Whether `transform` or an ancestor below `stop` changed after `stamp`.
bool ChangedSince(const Transform* transform, const Transform* stop, std::uint64_t stamp) {
  for (; transform && transform != stop; transform = transform->Parent())
    if (transform->ChangeStamp() > stamp) return true;
  return false;
}

// ChangedSince over many transforms that mostly share their parent (a board's pins): the last
// parent's answer is kept, so a run of siblings looks their ancestors up once. Transforms do not
// change during the pass, so a kept answer stays right for the whole of it.
class ChangeCheck {
 public:
  explicit ChangeCheck(std::uint64_t stamp) : stamp_(stamp) {}

  bool ChangedSince(const Transform* transform, const Transform* stop) {
    if (!transform || transform == stop) return false;
    if (transform->ChangeStamp() > stamp_) return true;
    const Transform* parent = transform->Parent();
    if (parent == stop) return false;  // a collider on a child of its body's object: nothing between
    if (parent != parent_ || stop != stop_) {
      parent_ = parent;
      stop_ = stop;
      parentChanged_ = engine::ChangedSince(parent, stop, stamp_);
    }
    return parentChanged_;
  }

 private:
  std::uint64_t stamp_;
  const Transform* parent_ = nullptr;
  const Transform* stop_ = nullptr;
  bool parentChanged_ = false;  // for parent_ == stop_ == null: nothing above, nothing changed
};

float WrapRadians(float radians) {
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  radians = std::fmod(radians, kTurn);
  if (radians > std::numbers::pi_v<float>) radians -= kTurn;
  if (radians < -std::numbers::pi_v<float>) radians += kTurn;
  return radians;
}

struct PointQuery {
  std::vector<Collider2D*>* found;
  std::uint32_t layerMask;
  bool includeTriggers;
};

void CollectAtPoint(cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
  auto& query = *static_cast<PointQuery*>(data);
  auto* collider = static_cast<Collider2D*>(cpShapeGetUserData(shape));
  if (!collider || (!query.includeTriggers && collider->IsTrigger())) return;
  if (!((query.layerMask >> collider->gameObject().Layer()) & 1u)) return;
  auto& found = *query.found;
  if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
}

}  // namespace

Physics2DWorld::Physics2DWorld() : space_(cpSpaceNew()), broadphase_(ChipmunkBroadphase::Install(space_)) {
  cpSpaceSetGravity(space_, ToCp(gravity_));
  cpSpaceSetCollisionSlop(space_, kDefaultCollisionSlop);
  cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
  handler->beginFunc = BeginContact;
  handler->preSolveFunc = MixBounce;
  handler->separateFunc = EndContact;
  handler->userData = &contacts_;
}

Physics2DWorld::~Physics2DWorld() {
  // The engine destroys its scene first, so this is normally empty; anything still here leaves
  // cleanly so that its component can be destroyed later without touching a freed space.
  while (!bodies_.empty()) {
    Rigidbody2D& body = *bodyDetails_.back().rigidbody;
    RemoveBody(body);
    body.world_ = nullptr;
    for (Collider2D* collider : body.colliders_) collider->world_ = nullptr;
  }
  while (!colliders_.empty()) {
    Collider2D& collider = *colliders_.back().collider;
    RemoveCollider(collider);
    collider.world_ = nullptr;
  }
  cpSpaceFree(space_);
}

Physics2DWorld* Physics2DWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->physics2d() : nullptr;
}

void Physics2DWorld::SetGravity(Vector2 gravity) {
  gravity_ = gravity;
  cpSpaceSetGravity(space_, ToCp(gravity));
}

void Physics2DWorld::SetLayersCollide(int a, int b, bool collide) {
  if (!layers_.SetCollide(a, b, collide)) {
    Log::Error("SetLayersCollide: layers run from 0 to 31; got " + std::to_string(a) + " and " +
               std::to_string(b));
    return;
  }
  for (const ColliderEntry& entry : colliders_) ApplyFilter(*entry.collider, entry.layer);
}

void Physics2DWorld::SetMaxSubSteps(int count) {
  if (count < 1) {
    Log::Error("SetMaxSubSteps: needs at least 1; got " + std::to_string(count));
    return;
  }
  maxSubSteps_ = count;
}

void Physics2DWorld::SetCollisionSlop(float slop) {
  if (!(slop >= 0)) {
    Log::Error("SetCollisionSlop: needs 0 or more; got " + std::to_string(slop));
    return;
  }
  cpSpaceSetCollisionSlop(space_, slop);
}

void Physics2DWorld::SetSolverIterations(int iterations) {
  if (iterations < 1) {
    Log::Error("SetSolverIterations: needs at least 1; got " + std::to_string(iterations));
    return;
  }
  cpSpaceSetIterations(space_, iterations);
}

// ---- bodies ----

void Physics2DWorld::AddBody(Rigidbody2D& body) {
  if (body.InSimulation()) return;
  body.world_ = this;
  Transform& transform = body.transform();
  const Pose2D pose = Pose2D::Of(transform);
  // The angle first: Chipmunk turns a body about its centre of mass, which need not be its origin.
  cpBodySetAngle(body.body_, pose.radians);
  cpBodySetPosition(body.body_, ToCp(pose.position));
  cpBodySetPositionUpdateFunc(body.body_, UpdatePosition);
  cpSpaceAddBody(space_, body.body_);
  // Two bodies on one object would count one touch twice (see FollowTransforms).
  for (const auto& component : body.gameObject().Components())
    if (auto* other = Rigidbody2D::Cast(component.get()); other && other != &body && other->InSimulation())
      bodiesShareTransforms_ = true;
  body.worldSlot_ = bodies_.size();
  bodies_.push_back({body.body_, &transform, 0, body.gravityScale_, body.type_, false});
  bodyDetails_.push_back({&body, transform.LossyScale(), pose.position, pose.radians});
  body.AdoptColliders(body.gameObject());
  BodyCollidersChanged(body);
}

void Physics2DWorld::RemoveBody(Rigidbody2D& body) {
  if (!body.InSimulation()) return;
  for (Collider2D* collider : body.colliders_) RemoveCollider(*collider);
  if (body.forceQueued_) {
    cpBodySetForce(body.body_, cpvzero);
    forcedBodies_.erase(std::find(forcedBodies_.begin(), forcedBodies_.end(), &body));
    body.forceQueued_ = false;
  }
  cpSpaceRemoveBody(space_, body.body_);
  const std::size_t slot = body.worldSlot_;
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = bodies_.back();
    bodyDetails_[slot] = bodyDetails_.back();
    bodyDetails_[slot].rigidbody->worldSlot_ = slot;
  }
  bodies_.pop_back();
  bodyDetails_.pop_back();
  body.worldSlot_ = Rigidbody2D::kNoSlot;
}

void Physics2DWorld::BodyTypeChanged(Rigidbody2D& body) {
  BodyEntry& entry = bodies_[body.worldSlot_];
  entry.type = body.type_;
  entry.kinematicMoving = false;
  BodyCollidersChanged(body);
}

void Physics2DWorld::BodySettingsChanged(Rigidbody2D& body) {
  if (body.InSimulation()) bodies_[body.worldSlot_].gravityScale = body.gravityScale_;
}

void Physics2DWorld::BodyCollidersChanged(Rigidbody2D& body) {
  bodiesReshaped_ = true;
  body.ApplyMass();
  if (body.InSimulation()) bodies_[body.worldSlot_].extent = body.SmallestExtent();
}

void Physics2DWorld::QueueForceReset(Rigidbody2D& body) {
  if (body.forceQueued_) return;
  body.forceQueued_ = true;
  forcedBodies_.push_back(&body);
}

// ---- colliders ----

void Physics2DWorld::AddCollider(Collider2D& collider) {
  if (collider.InSimulation()) return;
  collider.world_ = this;
  Rigidbody2D* body = collider.FindRigidbody();
  if (body != collider.body_) {
    if (collider.body_) collider.body_->Detach(collider);
    collider.body_ = body;
    if (body) body->Attach(collider);
  }
  // Attached to a body that is not simulated (disabled, or not yet enabled): it enters with it.
  if (body && (!body->InSimulation() || body->world_ != this)) return;

  collider.EnsureShapes();
  cpBody* chipmunkBody = body ? body->body_ : cpSpaceGetStaticBody(space_);
  for (cpShape* shape : collider.shapes_) cpShapeSetBody(shape, chipmunkBody);
  const Transform* bodyTransform = body ? &body->transform() : nullptr;
  collider.PlaceShapes(bodyTransform);
  collider.ApplyMaterial();
  const int layer = collider.gameObject().Layer();
  ApplyFilter(collider, layer);
  for (cpShape* shape : collider.shapes_) cpSpaceAddShape(space_, shape);
  collider.worldSlot_ = colliders_.size();
  colliderWatches_.push_back({&collider.transform(), bodyTransform});
  colliders_.push_back({&collider, &collider.gameObject(), layer});
  if (body) BodyCollidersChanged(*body);
}

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
  if (!collider.InSimulation()) return;
  // Removing a touching shape makes Chipmunk report the separation (recorded like any other;
  // delivery drops it unless the collider is back in the world by then).
  for (cpShape* shape : collider.shapes_) {
    cpSpaceRemoveShape(space_, shape);
    cpShapeSetBody(shape, nullptr);
  }
  const std::size_t slot = collider.worldSlot_;
  if (slot + 1 != colliders_.size()) {
    colliderWatches_[slot] = colliderWatches_.back();
    colliders_[slot] = colliders_.back();
    colliders_[slot].collider->worldSlot_ = slot;
  }
  colliderWatches_.pop_back();
  colliders_.pop_back();
  collider.worldSlot_ = Collider2D::kNoSlot;
  if (collider.body_) BodyCollidersChanged(*collider.body_);
}

void Physics2DWorld::RefreshCollider(Collider2D& collider) {
  if (!collider.InSimulation()) return;
  if (collider.FindRigidbody() != collider.body_ || collider.ShapeCount() != collider.shapes_.size()) {
    RemoveCollider(collider);
    AddCollider(collider);
    return;
  }
  collider.PlaceShapes(collider.body_ ? &collider.body_->transform() : nullptr);
  collider.ApplyMaterial();
  for (cpShape* shape : collider.shapes_) cpSpaceReindexShape(space_, shape);
  if (collider.body_) BodyCollidersChanged(*collider.body_);
}

void Physics2DWorld::ApplyFilter(Collider2D& collider, int layer) {
  const LayerMatrix2D::Filter filter = layers_.FilterFor(layer);
  const cpShapeFilter chipmunkFilter = cpShapeFilterNew(filter.group, filter.categories, filter.mask);
  for (cpShape* shape : collider.shapes_) cpShapeSetFilter(shape, chipmunkFilter);
  // Shapes entering the space are grouped by the filter they bring; these are in it already.
  if (collider.InSimulation()) broadphase_.movers().FiltersChanged();
}

// ---- the step ----

void Physics2DWorld::Step(float fixedDelta) {
  if (busy_) {
    Log::Error("Physics2DWorld::Step was called from inside a physics step or its notifications; refused");
    return;
  }
  if (!(fixedDelta > 0)) return;
  busy_ = true;
  FollowTransforms(fixedDelta);
  const int subSteps = SubStepsFor(fixedDelta);
  lastSubSteps_ = subSteps;
  const cpFloat subDelta = static_cast<cpFloat>(fixedDelta) / subSteps;
  for (int i = 0; i < subSteps; ++i) {
    contacts_.NextPhase();
    cpSpaceStep(space_, subDelta);
  }
  contacts_.NextPhase();
  ClearForces();
  WriteBack();
  syncedStamp_ = Transform::ChangeClock();
  Deliver();
  busy_ = false;
}

void Physics2DWorld::SyncTransforms() {
  if (cpSpaceIsLocked(space_)) return;
  FollowTransforms(0);
  syncedStamp_ = Transform::ChangeClock();
}

void Physics2DWorld::FollowTransforms(float fixedDelta) {
  const bool anyMoved = Transform::ChangeClock() != syncedStamp_;
  const bool anyLayerSet = GameObject::LayerChangeCount() != seenLayerChanges_;
  seenLayerChanges_ = GameObject::LayerChangeCount();
  bodiesReshaped_ = false;
  fastBodies_.clear();
  // Every change since the last sync touched one transform once: when the bodies' own
  // transforms that changed account for all of them, nothing else moved, and the pass over the
  // colliders (pins and all) can be skipped.
  const std::uint64_t touches = Transform::ChangeClock() - syncedStamp_;
  std::uint64_t bodiesTouched = 0;
  // One pass over the bodies follows their transforms and, for a step, looks for those that may
  // travel their extent or more (SubStepsFor looks at no other), while each body is at hand.
  const bool stepping = fixedDelta > 0;
  const float gravity = gravity_.Length();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& entry = bodies_[i];
    if (i + kPrefetchAhead < bodies_.size()) {
      const BodyEntry& ahead = bodies_[i + kPrefetchAhead];
      __builtin_prefetch(ahead.transform);
      if (stepping) __builtin_prefetch(reinterpret_cast<const char*>(ahead.body) + offsetof(cpBody, v));
    }
    const bool touched = entry.transform->ChangeStamp() > syncedStamp_;
    bodiesTouched += touched;
    if (touched || (anyMoved && ChangedSince(entry.transform->Parent(), nullptr, syncedStamp_))) {
      FollowBody(i, fixedDelta);
    } else if (entry.kinematicMoving) {
      // It arrived last step and its transform has not moved since: it stops.
      cpBodySetVelocity(entry.body, cpvzero);
      cpBodySetAngularVelocity(entry.body, 0);
      entry.kinematicMoving = false;
    }
    if (stepping) NoteIfFast(i, fixedDelta, gravity);
  }
  const bool othersMoved = anyMoved && (bodiesShareTransforms_ || bodiesTouched != touches);
  if (othersMoved || anyLayerSet || !stale_.empty()) FollowColliders(othersMoved, anyLayerSet);
}

void Physics2DWorld::FollowColliders(bool mayHaveMoved, bool anyLayerSet) {
  if (anyLayerSet) {
    for (ColliderEntry& entry : colliders_) {
      const int layer = entry.object->Layer();
      if (layer == entry.layer) continue;
      entry.layer = layer;
      ApplyFilter(*entry.collider, layer);
    }
  }
  if (mayHaveMoved) {
    ChangeCheck check(syncedStamp_);
    for (std::size_t i = 0; i < colliderWatches_.size(); ++i) {
      const ColliderWatch& watch = colliderWatches_[i];
      if (i + kPrefetchAhead < colliderWatches_.size()) __builtin_prefetch(colliderWatches_[i + kPrefetchAhead].transform);
      if (check.ChangedSince(watch.transform, watch.bodyTransform)) stale_.push_back(colliders_[i].collider);
    }
  }
  // Laid out after the pass: a collider that moves to another body changes the list.
  for (Collider2D* collider : stale_) RefreshCollider(*collider);
  stale_.clear();
}

void Physics2DWorld::FollowBody(std::size_t index, float fixedDelta) {
  BodyEntry& entry = bodies_[index];
  BodyDetail& detail = bodyDetails_[index];
  const Pose2D pose = Pose2D::Of(*entry.transform);
  if (entry.type == BodyType2D::Kinematic && fixedDelta > 0) {
    // Travels there during the step, so that it pushes what it meets on the way.
    const cpVect position = cpBodyGetPosition(entry.body);
    const float turn = WrapRadians(pose.radians - static_cast<float>(cpBodyGetAngle(entry.body)));
    cpBodySetVelocity(entry.body, cpvmult(cpvsub(ToCp(pose.position), position), 1.0 / fixedDelta));
    cpBodySetAngularVelocity(entry.body, turn / fixedDelta);
    entry.kinematicMoving = true;
    detail.target = pose.position;
    detail.targetRadians = pose.radians;
  } else {
    cpBodySetAngle(entry.body, pose.radians);
    cpBodySetPosition(entry.body, ToCp(pose.position));
    cpSpaceReindexShapesForBody(space_, entry.body);
  }
  const Vector3 scale = entry.transform->LossyScale();
  if (scale != detail.placedScale) {
    detail.placedScale = scale;
    for (Collider2D* collider : detail.rigidbody->colliders_)
      if (collider->InSimulation()) stale_.push_back(collider);
  }
}

float Physics2DWorld::TravelBound(const BodyEntry& entry, float fixedDelta, float gravity) {
  // An upper bound on its speed during the step (with the push out of an overlap it carries
  // into the first sub-step): gravity and its continuous force add at most this much; contacts
  // only turn it or slow it.
  const cpBody& body = *entry.body;
  float speed = static_cast<float>(cpvlength(cpvadd(body.v, body.v_bias))) +
                gravity * std::fabs(entry.gravityScale) * fixedDelta;
  // Most bodies carry no continuous force, whose term would add nothing.
  if (body.m > 0 && (body.f.x != 0 || body.f.y != 0))
    speed += static_cast<float>(cpvlength(body.f) / body.m) * fixedDelta;
  return speed * fixedDelta;
}

// A dynamic body that may travel its extent or more this step is one SubStepsFor looks at.
void Physics2DWorld::NoteIfFast(std::size_t index, float fixedDelta, float gravity) {
  const BodyEntry& entry = bodies_[index];
  if (entry.type != BodyType2D::Dynamic || entry.extent <= 0) return;
  const float travel = TravelBound(entry, fixedDelta, gravity);
  if (travel >= entry.extent) fastBodies_.push_back({static_cast<std::uint32_t>(index), travel});
}

int Physics2DWorld::SubStepsFor(float fixedDelta) {
  // A body whose extent or mass changed after the follow pass had looked at it: look again.
  if (bodiesReshaped_) {
    fastBodies_.clear();
    const float gravity = gravity_.Length();
    for (std::size_t i = 0; i < bodies_.size(); ++i) NoteIfFast(i, fixedDelta, gravity);
  }
  bool regrouped = false;
  // The largest (travel this step) / (what it could cross) over dynamic bodies, as far as its
  // whole part goes: that is all the count depends on.
  float worst = 0;
  for (const FastBody& fast : fastBodies_) {
    const float extent = bodies_[fast.index].extent;
    // Whatever it meets it could cross no less than its extent: only a ratio of travel to that
    // of at least floor(worst) + 1 can raise the count (floor(worst) + 1).
    if (fast.travel / extent < std::floor(worst) + 1) continue;
    if (!regrouped) {
      broadphase_.movers().Settle();
      regrouped = true;
    }
    worst = std::max(worst, fast.travel / CrossableFor(fast.index, fast.travel));
    if (worst + 1 >= static_cast<float>(maxSubSteps_)) break;  // no body can ask for more
  }
  // The smallest count that makes travel / count < crossable (strictly).
  const float steps = std::floor(worst) + 1;
  return steps < static_cast<float>(maxSubSteps_) ? static_cast<int>(steps) : maxSubSteps_;
}

float Physics2DWorld::CrossableFor(std::size_t index, float travel) {
  const BodyEntry& entry = bodies_[index];
  StaticShapeGrid& statics = broadphase_.statics();
  float thinnest = std::numeric_limits<float>::infinity();
  for (const Collider2D* collider : bodyDetails_[index].rigidbody->colliders_) {
    if (!collider->InSimulation()) continue;
    for (const cpShape* shape : collider->shapes_) {
      // Another moving body may come at it as fast as it goes: its own extent is all it may move.
      if (broadphase_.movers().MeetsOtherMovingShapes(shape->filter)) return entry.extent;
      // Everything within its reach: its box grown by the travel, and by how far turning about
      // the body's centre of mass can carry the shape (nothing for a circle centred there).
      const cpBB bb = shape->bb;
      const cpFloat turnReach = shape->klass->type == CP_CIRCLE_SHAPE
                                    ? cpvdist(cpCircleShapeGetOffset(shape), cpBodyGetCenterOfGravity(entry.body))
                                    : cpfmax(bb.r - bb.l, bb.t - bb.b);
      const cpFloat reach = travel + turnReach;
      const cpBB sweep = cpBBNew(bb.l - reach, bb.b - reach, bb.r + reach, bb.t + reach);
      thinnest = std::min(thinnest, statics.ThinnestMet(sweep, shape->filter));
    }
  }
  return entry.extent + thinnest;
}

void Physics2DWorld::ClearForces() {
  for (Rigidbody2D* body : forcedBodies_) {
    cpBodySetForce(body->body_, cpvzero);
    body->forceQueued_ = false;
  }
  forcedBodies_.clear();
}

void Physics2DWorld::WriteBack() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& entry = bodies_[i];
    if (i + kPrefetchAhead < bodies_.size()) __builtin_prefetch(bodies_[i + kPrefetchAhead].transform, 1);
    if (entry.type == BodyType2D::Dynamic) {
      const cpVect p = cpBodyGetPosition(entry.body);
      const cpVect rotation = cpBodyGetRotation(entry.body);
      const Quaternion turn = Pose2D::TurnAboutZ(rotation.x, rotation.y);
      Transform& transform = *entry.transform;
      if (!transform.Parent()) {
        transform.SetLocalPosition(
            {static_cast<float>(p.x), static_cast<float>(p.y), transform.LocalPosition().z});
        transform.SetLocalRotation(turn);
      } else {
        transform.SetPosition({static_cast<float>(p.x), static_cast<float>(p.y), transform.Position().z});
        transform.SetRotation(turn);
      }
    } else if (entry.kinematicMoving) {
      // Lands exactly where its transform is, whatever the sub-steps rounded.
      const BodyDetail& detail = bodyDetails_[i];
      PlaceKinematic(*entry.body, detail.targetRadians, ToCp(detail.target));
    }
  }
}

// ---- notifications ----

namespace {

// The 2D world's types and hooks for the shared contact delivery.
struct Contacts2D {
  using Collider = Collider2D;
  using Body = Rigidbody2D;
  using Collision = Collision2D;
  using Record = ContactEvent;

  static Body* BodyOf(Collider& collider) { return collider.AttachedRigidbody(); }
  static bool Hears(const GameObject& object, const Record& event) {
    return (object.Heard2DContactHooks() & ContactHookBit(HookFor(event.kind))) != 0;
  }
  static bool IsTrigger(const Record& event) { return event.IsTrigger(); }
  static bool IsEntry(const Record& event) { return event.IsEntry(); }
  // The record's normal points from first to second and its velocity is second's minus first's;
  // each side is told them from the incoming collider towards itself.
  static Collision ReportFor(const Record& event, Collider& incoming, Body* incomingBody, Collider& own,
                             Body* ownBody, bool ownIsFirst) {
    const float towardsOwn = ownIsFirst ? -1.f : 1.f;
    Collision collision(&incoming, &own, incomingBody, ownBody, event.relativeVelocity * -towardsOwn);
    for (int i = 0; i < event.contactCount; ++i)
      collision.AddContact({event.points[i], event.normal * towardsOwn, event.separations[i]});
    return collision;
  }
  static constexpr auto kTriggerEnter = &Component::OnTriggerEnter2D;
  static constexpr auto kTriggerExit = &Component::OnTriggerExit2D;
  static constexpr auto kCollisionEnter = &Component::OnCollisionEnter2D;
  static constexpr auto kCollisionExit = &Component::OnCollisionExit2D;
};

// Delivering a record reads both colliders, their bodies and the objects of all of them: memory
// strewn over the heap, hundreds of records a step with thousands of balls, and each read needs
// the one before it (handle, collider, object). So the records a few ahead are fetched in stages,
// each stage reading what the one before it fetched, and the misses of several records overlap
// instead of following one another. Only live targets are read (through their handles).
constexpr std::size_t kFetchCollidersAhead = 8;
constexpr std::size_t kFetchOwnersAhead = 4;
constexpr std::size_t kFetchBodyOwnersAhead = 2;
constexpr std::size_t kCacheLine = 64;

template <class T>
void FetchWhole(const T* object) {
  const auto* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

Rigidbody2D* SimulatedBodyOf(const Collider2D& collider) {
  return collider.InSimulation() ? collider.AttachedRigidbody() : nullptr;
}

void FetchColliders(const ContactEvent& event) {
  for (const Ref<Collider2D>* side : {&event.first, &event.second})
    if (const Collider2D* collider = side->Get()) FetchWhole(collider);
}

void FetchOwners(const ContactEvent& event) {
  for (const Ref<Collider2D>* side : {&event.first, &event.second}) {
    const Collider2D* collider = side->Get();
    if (!collider) continue;
    FetchWhole(&collider->gameObject());
    if (const Rigidbody2D* body = SimulatedBodyOf(*collider)) FetchWhole(body);
  }
}

void FetchBodyOwners(const ContactEvent& event) {
  for (const Ref<Collider2D>* side : {&event.first, &event.second})
    if (const Collider2D* collider = side->Get())
      if (const Rigidbody2D* body = SimulatedBodyOf(*collider)) FetchWhole(&body->gameObject());
}

}  // namespace

void Physics2DWorld::Deliver() {
  contacts_.Sort();
  std::vector<ContactEvent>& events = contacts_.Events();
  // Receivers may add records (a removed shape reports its separations): they are delivered in
  // this pass too, so the list is read by index and each record copied before it is delivered.
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i + kFetchCollidersAhead < events.size()) FetchColliders(events[i + kFetchCollidersAhead]);
    if (i + kFetchOwnersAhead < events.size()) FetchOwners(events[i + kFetchOwnersAhead]);
    if (i + kFetchBodyOwnersAhead < events.size()) FetchBodyOwners(events[i + kFetchBodyOwnersAhead]);
    const ContactEvent event = events[i];
    ContactDelivery<Contacts2D>::Deliver(event);
  }
  contacts_.Clear();
}

// ---- queries ----

std::size_t Physics2DWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& found,
                                            std::uint32_t layerMask, bool includeTriggers) {
  found.clear();
  if (cpSpaceIsLocked(space_)) return 0;
  SyncTransforms();
  PointQuery query{&found, layerMask, includeTriggers};
  // A hair of distance so that a point on the outline counts as inside.
  cpSpacePointQuery(space_, ToCp(point), 1e-6, CP_SHAPE_FILTER_ALL, CollectAtPoint, &query);
  std::sort(found.begin(), found.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->CreationIndex() < b->CreationIndex(); });
  return found.size();
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask, bool includeTriggers) {
  OverlapPointAll(point, queryScratch_, layerMask, includeTriggers);
  return queryScratch_.empty() ? nullptr : queryScratch_.front();
}

}  // namespace engine

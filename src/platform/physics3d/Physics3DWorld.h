#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics2d/LayerMatrix2D.h"
#include "platform/physics3d/ContactJournal3D.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider3D;
class GameObject;
class Joint3D;
class Rigidbody3D;
class Transform;

// The 3D physics of the engine, over one Bullet dynamics world. The engine owns it and steps it in
// the fixed-step phase right after the 2D world, by the same fixed step (Engine::RunFixedSteps);
// Rigidbody3D, Collider3D and joint components enter and leave it as they are enabled and
// disabled.
//
// One step, top to bottom:
//   1. bodies and standalone colliders follow the transforms game code moved since the last step
//      (dynamic bodies are teleported, kinematic ones are carried there across the sub-steps,
//      static colliders and triggers are placed), scaled shapes are rebuilt, layers picked up;
//   2. as many Bullet steps as keep the fastest compound body moving less than its smallest
//      collider extent per sub-step (at most MaxSubSteps; a body of one convex shape at its
//      origin is swept by Bullet's continuous collision instead, which compounds do not get);
//      after each, the touching collider
//      pairs are read from Bullet's contact manifolds into the journal (no Bullet callback runs
//      game code: nothing is called back at all);
//   3. dynamic bodies that are awake write their pose to their transforms;
//   4. trigger and collision entries and exits are delivered, in a stable order, to every
//      component of the objects on both sides (each collider's object, and its body's object
//      when that is another one).
// Receivers may add, disable or destroy bodies and colliders, switch bodies between kinematic
// and dynamic, or deactivate objects: a notification whose collider is gone or out of the world
// by the time its turn comes is dropped, and nothing runs inside Bullet's step.
//
// Which pairs are tested: the layer matrix must let the two layers touch, and at least one side
// must be a dynamic body, or one a trigger and the other a kinematic body. Jointed bodies do not
// collide with each other.
class Physics3DWorld {
 public:
  static constexpr int kDefaultMaxSubSteps = 16;

  Physics3DWorld();
  ~Physics3DWorld();
  Physics3DWorld(const Physics3DWorld&) = delete;
  Physics3DWorld& operator=(const Physics3DWorld&) = delete;

  // The running engine's world (null when no engine runs).
  static Physics3DWorld* Current();

  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  // The layer collision matrix over GameObject::Layer; layers outside 0..31 are refused.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }
  int MaxSubSteps() const { return maxSubSteps_; }
  void SetMaxSubSteps(int count);
  int LastSubStepCount() const { return lastSubSteps_; }

  // One fixed step of `fixedDelta` seconds (see the class comment). Refused while a step or its
  // notifications run.
  void Step(float fixedDelta);

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t StandaloneCount() const { return standalone_.size(); }
  std::size_t TouchingPairCount() const { return journal_.TouchingCount(); }

 private:
  friend class Collider3D;
  friend class Rigidbody3D;
  friend class Joint3D;
  class PairFilter;

  struct BodyEntry {
    Rigidbody3D* body;
    Transform* transform;
    bool kinematicMoving;
    Vector3 fromPosition;  // a moving kinematic body's pose when the step began
    Quaternion fromRotation;
  };
  struct StandaloneEntry {
    Collider3D* collider;
    Transform* transform;
  };

  // Bodies.
  void AddBody(Rigidbody3D& body);
  void RemoveBody(Rigidbody3D& body);
  void ReaddBody(Rigidbody3D& body);  // after a kinematic switch: fresh broadphase pairs
  void AdoptColliders(Rigidbody3D& body);
  void QueueForce(Rigidbody3D& body);
  void ReleaseBody(Rigidbody3D& body);  // a dying body hands its colliders on
  // Colliders.
  void AddCollider(Collider3D& collider);
  void RemoveCollider(Collider3D& collider);
  // Shape, centre, scale or material changed: laid out again, its contacts kept.
  void RefreshCollider(Collider3D& collider);
  static Rigidbody3D* FindBody(const Collider3D& collider);
  void AddStandalone(Collider3D& collider);
  void AttachToBody(Collider3D& collider, Rigidbody3D& body);
  void DetachFromBody(Collider3D& collider);
  // Joints.
  void AddJoint(Joint3D& joint);
  void RemoveJoint(Joint3D& joint);
  void ConnectJoints();
  void DisconnectJointsOf(Rigidbody3D& body);

  // Broadphase filter bits for an object on `layer`.
  void InsertObject(btCollisionObject& object, int layer, bool isBody);
  void CleanPairs(btCollisionObject& object);

  // The passes of a step.
  void FollowTransforms();
  void FollowBody(BodyEntry& entry);
  void PlaceStandalone(StandaloneEntry& entry);
  void MoveKinematics(float fraction);
  void ReadContacts();
  int SubStepsFor(float fixedDelta) const;
  void ApplyQueuedForces();
  void ClearForces();
  void WriteBack();
  void Deliver();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  Vector3 gravity_{0, -9.81f, 0};
  LayerMatrix2D layers_;  // the same 32-layer rule as the 2D world, kept apart from it
  std::vector<BodyEntry> bodies_;
  std::vector<StandaloneEntry> standalone_;
  std::vector<Rigidbody3D*> forcedBodies_;
  std::vector<Joint3D*> joints_;
  std::vector<Collider3D*> stale_;
  ContactJournal3D journal_;
  std::uint64_t syncedStamp_ = 0;
  std::uint64_t seenLayerChanges_ = 0;
  int maxSubSteps_ = kDefaultMaxSubSteps;
  int lastSubSteps_ = 0;
  bool busy_ = false;
  bool jointsPending_ = false;
};

}  // namespace engine

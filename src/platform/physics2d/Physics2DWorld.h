#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics2d/ChipmunkBroadphase.h"
#include "platform/physics2d/ContactBuffer.h"
#include "platform/physics2d/LayerMatrix2D.h"
#include "platform/physics2d/Rigidbody2D.h"

struct cpBody;
struct cpSpace;

namespace engine {

class Collider2D;
class Component;
class GameObject;
class Transform;

// The 2D physics of the engine, over one Chipmunk space. The engine owns it and steps it once per
// fixed step (Engine::RunFixedSteps); Rigidbody2D and Collider2D components enter and leave it as
// they are enabled and disabled.
//
// One step, top to bottom:
//   1. bodies and colliders follow the transforms game code moved since the last step (dynamic
//      bodies are teleported, kinematic bodies get the velocity that carries them there during
//      the step, static ones are placed and re-indexed), and layer changes are picked up; the
//      colliders are not looked at when the change clock shows that only bodies moved;
//   2. as many Chipmunk sub-steps as keep every dynamic body's travel per sub-step below what it
//      could cross (at most MaxSubSteps): its smallest collider extent plus the half-thickness of
//      the thinnest still shape within its reach this step that its layer touches, or its extent
//      alone where it may meet other moving shapes; a body that can meet nothing needs none. So a
//      ball's centre never gets past the middle of a pin or wall between two looks, and contacts
//      always push it back the way it came;
//   3. continuous forces are cleared; dynamic bodies write x/y (z kept) and their turn about z to
//      their transforms;
//   4. the trigger and collision entries and exits recorded during the sub-steps (only those
//      some component on either side overrides the very hook for) are delivered,
//      in a stable order, to every component of the objects on both sides (each collider's
//      object, and its body's object when that is another one).
// Receivers may disable colliders, change body types, deactivate or destroy objects: a
// notification whose collider is destroyed, disabled or out of the world by the time its turn
// comes is dropped (exits included), and nothing runs inside Chipmunk's step.
class Physics2DWorld {
 public:
  static constexpr std::uint32_t kAllLayers = LayerMatrix2D::kAllLayers;
  static constexpr int kDefaultMaxSubSteps = 16;
  // Overlap Chipmunk allows before pushing apart: small next to a ball, or balls sink into pins.
  static constexpr float kDefaultCollisionSlop = 0.005f;

  Physics2DWorld();
  ~Physics2DWorld();
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  // The running engine's world (null when no engine runs).
  static Physics2DWorld* Current();

  Vector2 Gravity() const { return gravity_; }
  void SetGravity(Vector2 gravity);

  // The layer collision matrix over GameObject::Layer (0..31); all layers touch at first.
  // Layers outside 0..31 are refused with an error.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }

  int MaxSubSteps() const { return maxSubSteps_; }
  void SetMaxSubSteps(int count);
  // Sub-steps the last Step ran.
  int LastSubStepCount() const { return lastSubSteps_; }
  void SetCollisionSlop(float slop);
  void SetSolverIterations(int iterations);

  // One fixed step of `fixedDelta` seconds (see the class comment). Refused while a step or its
  // notifications are running.
  void Step(float fixedDelta);
  // Brings bodies and colliders to their transforms now (queries do this themselves).
  void SyncTransforms();

  // The collider at a world point whose object's layer is in `layerMask` (the earliest created
  // when several overlap there), or null.
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);
  // All such colliders, in creation order, into `found` (cleared first); returns how many.
  std::size_t OverlapPointAll(Vector2 point, std::vector<Collider2D*>& found,
                              std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t ColliderCount() const { return colliders_.size(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  // A body in the space as the per-step passes read it: small and flat, so that a pass over
  // thousands of balls reads few bytes per ball and chases no component pointer. Its details sit
  // at the same index in bodyDetails_.
  struct BodyEntry {
    cpBody* body;
    Transform* transform;
    float extent;  // smallest collider extent; 0 when it has none
    float gravityScale;
    BodyType2D type;
    bool kinematicMoving;
  };
  // What a step needs of a body only when it moved, changed or may raise the sub-step count.
  struct BodyDetail {
    Rigidbody2D* rigidbody;
    Vector3 placedScale;  // the transform's lossy scale its colliders were laid out for
    Vector2 target;       // where a moving kinematic body ends the step
    float targetRadians;
  };
  // Where to look whether a collider moved: its transform, up to its body's (null for a static
  // collider). Its details sit at the same index in colliders_.
  struct ColliderWatch {
    const Transform* transform;
    const Transform* bodyTransform;
  };
  // A collider in the space.
  struct ColliderEntry {
    Collider2D* collider;
    GameObject* object;
    int layer;
  };
  // A dynamic body that may travel its extent or more this step, found by the follow pass.
  struct FastBody {
    std::uint32_t index;  // in bodies_
    float travel;
  };

  // Bodies.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void BodyTypeChanged(Rigidbody2D& body);
  void BodySettingsChanged(Rigidbody2D& body);
  void BodyCollidersChanged(Rigidbody2D& body);
  void QueueForceReset(Rigidbody2D& body);
  // Colliders.
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  // Geometry, material or trigger flag changed, or the transform moved: lays it out again.
  void RefreshCollider(Collider2D& collider);
  void ApplyFilter(Collider2D& collider, int layer);

  // The passes of a step.
  // Follows the transforms; with a `fixedDelta` above 0 also finds the bodies that may raise
  // the sub-step count (fastBodies_), in the same pass.
  void FollowTransforms(float fixedDelta);
  void FollowBody(std::size_t index, float fixedDelta);
  void FollowColliders(bool mayHaveMoved, bool anyLayerSet);
  int SubStepsFor(float fixedDelta);
  // An upper bound on how far a dynamic body travels during a step of `fixedDelta` under
  // gravity of that magnitude.
  static float TravelBound(const BodyEntry& entry, float fixedDelta, float gravity);
  void NoteIfFast(std::size_t index, float fixedDelta, float gravity);
  // What body `index` could cross within `travel` of where it is (infinity when it meets nothing).
  float CrossableFor(std::size_t index, float travel);
  void ClearForces();
  void WriteBack();
  void Deliver();

  cpSpace* space_;
  ChipmunkBroadphase broadphase_;  // owned by space_
  Vector2 gravity_{0, -9.81f};
  LayerMatrix2D layers_;
  std::vector<BodyEntry> bodies_;
  std::vector<BodyDetail> bodyDetails_;
  std::vector<ColliderWatch> colliderWatches_;
  std::vector<ColliderEntry> colliders_;
  std::vector<FastBody> fastBodies_;
  bool bodiesReshaped_ = false;  // a body's extent or mass changed since the follow pass began
  bool bodiesShareTransforms_ = false;  // two bodies were once simulated on one object
  std::vector<Rigidbody2D*> forcedBodies_;
  std::vector<Collider2D*> stale_;  // colliders to lay out again after the follow pass
  std::vector<Collider2D*> queryScratch_;
  ContactBuffer contacts_;
  std::uint64_t syncedStamp_ = 0;       // transform change clock when bodies last matched transforms
  std::uint64_t seenLayerChanges_ = 0;  // GameObject::LayerChangeCount at the last follow pass
  int maxSubSteps_ = kDefaultMaxSubSteps;
  int lastSubSteps_ = 0;
  bool busy_ = false;  // inside Step (its sub-steps or its notifications)
};

}  // namespace engine

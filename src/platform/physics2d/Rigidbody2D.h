#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

struct cpBody;

namespace engine {

class Collider2D;
class Physics2DWorld;

// How the physics treats a body. Dynamic: moved by gravity, forces and contacts. Kinematic: moved
// only by its transform (game code, tweens), pushing dynamic bodies it meets. Static: not meant
// to move; it may still be placed by its transform.
enum class BodyType2D { Dynamic, Kinematic, Static };

// Force: a push during the next physics step only (mass x acceleration). Impulse: a change of
// momentum at once (mass x velocity change).
enum class ForceMode2D { Force, Impulse };

// A body of the 2D physics world on a scene object; the colliders on the object and on its
// descendants (up to the next Rigidbody2D) move with it. The Chipmunk body is owned here from
// construction to destruction, so the body keeps its state while its object is inactive.
//
// Between physics steps the transform is the truth: moving it moves the body at the next step
// (a dynamic body is teleported, a kinematic body travels there during the step). After each
// step a dynamic body writes its x/y (z is kept) and its turn about z to its transform.
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  // The component as a Rigidbody2D, or null. The class is final, so an exact type test says
  // what a cast would; a cast walks the component's class tree and compares type names at each
  // level, and the physics asks this of every component above a collider that moves.
  static Rigidbody2D* Cast(Component* component);

  BodyType2D BodyType() const { return type_; }
  void SetBodyType(BodyType2D type);
  bool IsKinematic() const { return type_ == BodyType2D::Kinematic; }
  // True: kinematic. False: dynamic.
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic); }

  // Mass of a dynamic body (1 unless set); it spreads over its colliders by area. A mass that is
  // not positive and finite is refused with an error naming the object.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Velocity lost per second, as a fraction: v *= 1 / (1 + drag * dt) each sub-step.
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // World velocity. Setting it only moves dynamic bodies: a kinematic body's velocity is the one
  // its transform's motion gives it during a step, and a static body has none.
  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Pushes a dynamic body through its centre of mass; ignored for other bodies.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  // Where the physics has the body (the transform's place until the next step after a move).
  Vector2 Position() const;
  float Rotation() const;  // degrees
  // Places the body's transform (x/y; z kept); the body follows at the next step.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  // Enabled and active: the body is in the world (its colliders with it).
  bool InSimulation() const { return worldSlot_ != kNoSlot; }
  // Colliders attached to this body, enabled ones only, in the order they attached.
  const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

 private:
  friend class Collider2D;
  friend class Physics2DWorld;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Puts colliders of this object and its descendants (not those under another body) that are
  // active but not yet simulated with this body into the world with it.
  void AdoptColliders(GameObject& object);
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  // Spreads the mass over the simulated solid colliders by area (Chipmunk derives the centre of
  // mass and the moment from that), or gives a body without area a plain mass and moment.
  void ApplyMass();
  // The smallest extent of the simulated colliders (0 when none has one).
  float SmallestExtent() const;
  void UseVelocityIntegrator();
  bool IsDynamicInWorld() const { return type_ == BodyType2D::Dynamic && InSimulation(); }

  cpBody* body_;
  Physics2DWorld* world_ = nullptr;
  std::size_t worldSlot_ = kNoSlot;  // index in the world's list of bodies in the space
  std::vector<Collider2D*> colliders_;
  BodyType2D type_ = BodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0;
  bool forceQueued_ = false;  // a continuous force waits to be cleared after the next step
};

inline Rigidbody2D* Rigidbody2D::Cast(Component* component) {
  static_assert(std::is_final_v<Rigidbody2D>, "Cast is an exact type test: a subclass would not pass it");
  return component && typeid(*component) == typeid(Rigidbody2D) ? static_cast<Rigidbody2D*>(component) : nullptr;
}

}  // namespace engine

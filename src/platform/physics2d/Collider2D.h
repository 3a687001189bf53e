#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/physics2d/Affine2D.h"
#include "platform/physics2d/ChipmunkArena.h"
#include "platform/physics2d/PhysicsMaterial2D.h"

struct cpShape;

namespace engine {

class ContactBuffer;
class Physics2DWorld;
class Rigidbody2D;

// A shape of a scene object in the 2D physics world. It moves with the nearest Rigidbody2D on its
// object or the object's ancestors (placed where its object sits relative to the body's object),
// or, without one, stands still where its transform puts it (a static collider such as a pin).
// The transform's lossy scale and the offset apply to the geometry.
//
// The collider owns its Chipmunk shapes for its whole life, so leaving the world (disabled,
// deactivated, pooled) and coming back costs no allocation. A trigger (IsTrigger) is a sensor:
// it reports entries and exits and stops nothing.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Where the geometry sits in the collider's own space (before its transform's scale).
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  const PhysicsMaterial2D& Material() const { return material_; }
  // A negative bounciness or friction is refused with an error naming the collider.
  void SetMaterial(PhysicsMaterial2D material);

  // The body this collider moves with (the nearest live Rigidbody2D on its object or above), or
  // null when it is static.
  Rigidbody2D* AttachedRigidbody() const { return InSimulation() ? body_ : FindRigidbody(); }
  // Enabled, active, and (when attached) its body is simulated: its shapes are in the world.
  bool InSimulation() const { return worldSlot_ != kNoSlot; }
  // Whether `worldPoint` lies inside or on this collider as the world stands now.
  bool OverlapPoint(Vector2 worldPoint) const;

 protected:
  Collider2D() = default;

  // The geometry a concrete collider describes, in its own space (offset already applied by the
  // caller through `placement`, which maps that space into the body's frame).
  virtual std::size_t ShapeCount() const = 0;
  // The kind of all of its shapes; PlaceShape gives each its geometry.
  virtual ShapeKind2D ShapeKind() const = 0;
  virtual void PlaceShape(std::size_t index, cpShape& shape, const Affine2D& placement) const = 0;
  // The smallest size the placed geometry has (a circle's radius): what a sub-step may move the
  // body, plus the thickness of what it meets. 0 when the geometry has no thickness to protect.
  virtual float SmallestExtent(const Affine2D& placement) const = 0;
  // Concrete colliders call this when their geometry parameters change.
  void GeometryChanged();
  // For error messages: "CircleCollider2D on 'Ball'" (once the collider is on an object).
  virtual const char* KindName() const = 0;
  std::string Describe() const;

 private:
  friend class ContactBuffer;
  friend class Physics2DWorld;
  friend class Rigidbody2D;
  static constexpr std::size_t kNoSlot = SIZE_MAX;

  void OnEnable() override;
  void OnDisable() override;

  // The nearest live Rigidbody2D on this object or its ancestors.
  Rigidbody2D* FindRigidbody() const;
  // Makes shapes_ match ShapeCount(); only while out of the world.
  void EnsureShapes();
  void FreeShapes();
  // Lays the shapes out relative to `bodyTransform` (the world, for static colliders).
  void PlaceShapes(const Transform* bodyTransform);
  void ApplyMaterial();
  // The 2D contact hooks heard on its object and on its body's object (see ContactBuffer). Kept
  // until an object's heard hooks change anywhere or the collider moves to another body, so
  // recording a contact reads no more than the collider.
  ContactHookMask2D HeardHooks();

  std::vector<cpShape*> shapes_;
  ShapeKind2D shapeKind_ = ShapeKind2D::Circle;  // of shapes_, for handing them back
  Physics2DWorld* world_ = nullptr;
  Rigidbody2D* body_ = nullptr;      // attached body; it detaches its colliders before it dies
  std::size_t worldSlot_ = kNoSlot;  // index in the world's list of colliders in the space
  float extent_ = 0;
  std::uint64_t heardHooksStamp_ = UINT64_MAX;  // GameObject::ContactHookChangeCount when worked out
  const Rigidbody2D* heardHooksBody_ = nullptr;  // the body they were worked out with
  ContactHookMask2D heardHooks_ = 0;
  Vector2 offset_;
  PhysicsMaterial2D material_;
  bool isTrigger_ = false;
};

}  // namespace engine

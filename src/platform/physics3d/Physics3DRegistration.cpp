/*
 * Describes the 3D physics components to the registry: type names, properties with their ranges,
 * and operations. Component properties are bound to setters, so a value set through them meets the
 * same checks and rebuilds as one set from code, while the material is a plain record whose fields
 * are bound directly. Scene and template files use the quoted names, so renaming one breaks the
 * files that contain it.
 */
#include "platform/physics3d/Physics3DRegistration.h"

#include "platform/physics3d/BoxCollider3D.h"
#include "platform/physics3d/CapsuleCollider3D.h"
#include "platform/physics3d/ConeTwistJoint3D.h"
#include "platform/physics3d/HingeJoint3D.h"
#include "platform/physics3d/PhysicsMaterial3D.h"
#include "platform/physics3d/Rigidbody3D.h"
#include "platform/physics3d/SphereCollider3D.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

void RegisterPhysics3DComponents(ComponentRegistry& registry) {
  // The ranges are what the simulation can run: a heavier body, a faster one or a larger shape
  // than these makes Bullet's sums overflow (positions that are not a number) or drop the body
  // from the simulation without a word.
  registry.RegisterPlain<PhysicsMaterial3D>("PhysicsMaterial3D")
      .Field("bounciness", &PhysicsMaterial3D::bounciness).Range(0, 1)
      .Field("friction", &PhysicsMaterial3D::friction).Range(0, 10);

  // The mass range starts above zero, since Bullet treats a body of zero mass as static.
  registry.Register<Rigidbody3D>("Rigidbody3D")
      .Property("isKinematic", &Rigidbody3D::SetKinematic)
      .Property("mass", &Rigidbody3D::SetMass).Range(1e-3, 1e6)
      .Property("useGravity", &Rigidbody3D::SetUseGravity)
      .Property("drag", &Rigidbody3D::SetDrag).Range(0, 1)
      .Property("angularDrag", &Rigidbody3D::SetAngularDrag).Range(0, 1)
      .Property("velocity", &Rigidbody3D::SetVelocity).Range(-1e4, 1e4)
      .Property("angularVelocity", &Rigidbody3D::SetAngularVelocity).Range(-1e5, 1e5)
      .Operation("SetKinematic", &Rigidbody3D::SetKinematic)
      .Operation("SetUseGravity", &Rigidbody3D::SetUseGravity);

  // Collider3D is abstract; its entry holds what the three concrete colliders below take over
  // through Inherits.
  registry.Register<Collider3D>("Collider3D")
      .Property("isTrigger", &Collider3D::SetTrigger)
      .Property("center", &Collider3D::SetCenter).Range(-1e4, 1e4)
      .Property("material", &Collider3D::SetMaterial)
      .Operation("SetTrigger", &Collider3D::SetTrigger);
  registry.Register<BoxCollider3D>("BoxCollider3D").Inherits<Collider3D>().Property("size", &BoxCollider3D::SetSize).Range(1e-3, 1e4);
  registry.Register<SphereCollider3D>("SphereCollider3D")
      .Inherits<Collider3D>()
      .Property("radius", &SphereCollider3D::SetRadius).Range(1e-3, 1e4);
  registry.Register<CapsuleCollider3D>("CapsuleCollider3D")
      .Inherits<Collider3D>()
      .Property("radius", &CapsuleCollider3D::SetRadius).Range(1e-3, 1e4)
      .Property("height", &CapsuleCollider3D::SetHeight).Range(0, 1e4)
      .Property("direction", &CapsuleCollider3D::SetDirection).Range(0, 2);

  // Joint3D is abstract too and serves the hinge and the cone the same way. An axis of (0, 0, 0)
  // lies within the range, but SetAxis refuses it and keeps the previous axis.
  registry.Register<Joint3D>("Joint3D")
      .Property("connectedBody", &Joint3D::SetConnectedBody)
      .Property("anchor", &Joint3D::SetAnchor).Range(-1e4, 1e4)
      .Property("axis", &Joint3D::SetAxis).Range(-1e4, 1e4);
  // The range bounds each angle by itself; their order is checked in SetLimits, so (90, -90) is in
  // range here and refused there.
  registry.Register<HingeJoint3D>("HingeJoint3D")
      .Inherits<Joint3D>()
      .Property("useLimits", &HingeJoint3D::SetUseLimits)
      .Property("limits", &HingeJoint3D::SetLimits).Range(-360, 360);
  // These ranges match the check in SetSpan; change them together.
  registry.Register<ConeTwistJoint3D>("ConeTwistJoint3D")
      .Inherits<Joint3D>()
      .Property("swingSpan1", &ConeTwistJoint3D::SetSwingSpan1).Range(0, 180)
      .Property("swingSpan2", &ConeTwistJoint3D::SetSwingSpan2).Range(0, 180)
      .Property("twistSpan", &ConeTwistJoint3D::SetTwistSpan).Range(0, 180);
}

}  // namespace engine

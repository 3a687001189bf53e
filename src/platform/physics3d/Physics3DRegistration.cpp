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
  registry.RegisterPlain<PhysicsMaterial3D>("PhysicsMaterial3D")
      .Field("bounciness", &PhysicsMaterial3D::bounciness)
      .Field("friction", &PhysicsMaterial3D::friction);

  registry.Register<Rigidbody3D>("Rigidbody3D")
      .Property("isKinematic", &Rigidbody3D::SetKinematic)
      .Property("mass", &Rigidbody3D::SetMass)
      .Property("useGravity", &Rigidbody3D::SetUseGravity)
      .Property("drag", &Rigidbody3D::SetDrag)
      .Property("angularDrag", &Rigidbody3D::SetAngularDrag)
      .Property("velocity", &Rigidbody3D::SetVelocity)
      .Property("angularVelocity", &Rigidbody3D::SetAngularVelocity)
      .Operation("SetKinematic", &Rigidbody3D::SetKinematic)
      .Operation("SetUseGravity", &Rigidbody3D::SetUseGravity);

  registry.Register<Collider3D>("Collider3D")
      .Property("isTrigger", &Collider3D::SetTrigger)
      .Property("center", &Collider3D::SetCenter)
      .Property("material", &Collider3D::SetMaterial)
      .Operation("SetTrigger", &Collider3D::SetTrigger);
  registry.Register<BoxCollider3D>("BoxCollider3D").Inherits<Collider3D>().Property("size", &BoxCollider3D::SetSize);
  registry.Register<SphereCollider3D>("SphereCollider3D")
      .Inherits<Collider3D>()
      .Property("radius", &SphereCollider3D::SetRadius);
  registry.Register<CapsuleCollider3D>("CapsuleCollider3D")
      .Inherits<Collider3D>()
      .Property("radius", &CapsuleCollider3D::SetRadius)
      .Property("height", &CapsuleCollider3D::SetHeight)
      .Property("direction", &CapsuleCollider3D::SetDirection);

  registry.Register<Joint3D>("Joint3D")
      .Property("connectedBody", &Joint3D::SetConnectedBody)
      .Property("anchor", &Joint3D::SetAnchor)
      .Property("axis", &Joint3D::SetAxis);
  registry.Register<HingeJoint3D>("HingeJoint3D")
      .Inherits<Joint3D>()
      .Property("useLimits", &HingeJoint3D::SetUseLimits)
      .Property("limits", &HingeJoint3D::SetLimits);
  registry.Register<ConeTwistJoint3D>("ConeTwistJoint3D")
      .Inherits<Joint3D>()
      .Property("swingSpan1", &ConeTwistJoint3D::SetSwingSpan1)
      .Property("swingSpan2", &ConeTwistJoint3D::SetSwingSpan2)
      .Property("twistSpan", &ConeTwistJoint3D::SetTwistSpan);
}

}  // namespace engine

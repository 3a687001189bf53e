/*
 * Keeps the hinge's optional limits in degrees and builds the Bullet hinge from them. Each
 * accepted change makes a connected joint build its constraint again, which takes the bodies'
 * present pose as the new zero angle.
 */
#include "platform/physics3d/HingeJoint3D.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine {

void HingeJoint3D::SetUseLimits(bool use) {
  useLimits_ = use;
  SettingsChanged();
}

void HingeJoint3D::SetLimits(Vector2 degrees) {
  // Equal limits pass; NaN in either fails the comparison and is refused.
  if (!(degrees.x <= degrees.y)) {
    Log::Error("HingeJoint3D on '" + gameObject().Name() + "': the lower limit must not be above the upper; got " +
               std::to_string(degrees.x) + " and " + std::to_string(degrees.y));
    return;
  }
  limits_ = degrees;
  SettingsChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint3D::MakeConstraint(btRigidBody& own, btRigidBody* other,
                                                                const btTransform& frameInOwn,
                                                                const btTransform& frameInOther) const {
  // Bullet's hinge turns about the frames' z axis: the joint's x-aligned frames are turned onto it.
  const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  // Multiplying on the right turns each frame about its own origin, so the anchor stays put while
  // the new z axis lies along the old x.
  std::unique_ptr<btHingeConstraint> hinge =
      other ? std::make_unique<btHingeConstraint>(own, *other, frameInOwn * xToZ, frameInOther * xToZ)
            : std::make_unique<btHingeConstraint>(own, frameInOwn * xToZ);
  if (useLimits_) hinge->setLimit(btRadians(limits_.x), btRadians(limits_.y));
  return hinge;
}

}  // namespace engine

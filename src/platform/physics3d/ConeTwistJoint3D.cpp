/*
 * Keeps the cone-twist joint's three spans in degrees and builds the Bullet constraint from them.
 * The setters share one check; a span that passes is stored, and SettingsChanged makes a connected
 * joint drop its constraint and build a new one.
 */
#include "platform/physics3d/ConeTwistJoint3D.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine {

bool ConeTwistJoint3D::SetSpan(float& span, float degrees, const char* name) {
  // The test is negated so that NaN, which fails both comparisons, is refused as well; the old
  // span stays in force.
  if (!(degrees >= 0 && degrees <= 180)) {
    Log::Error(std::string("ConeTwistJoint3D on '") + gameObject().Name() + "': " + name +
               " runs from 0 to 180 degrees; got " + std::to_string(degrees));
    return false;
  }
  span = degrees;
  SettingsChanged();
  return true;
}

void ConeTwistJoint3D::SetSwingSpan1(float degrees) { SetSpan(swingSpan1_, degrees, "swingSpan1"); }
void ConeTwistJoint3D::SetSwingSpan2(float degrees) { SetSpan(swingSpan2_, degrees, "swingSpan2"); }
void ConeTwistJoint3D::SetTwistSpan(float degrees) { SetSpan(twistSpan_, degrees, "twistSpan"); }

std::unique_ptr<btTypedConstraint> ConeTwistJoint3D::MakeConstraint(btRigidBody& own, btRigidBody* other,
                                                                    const btTransform& frameInOwn,
                                                                    const btTransform& frameInOther) const {
  // Bullet twists about the frames' x axis, which is the joint's axis already.
  std::unique_ptr<btConeTwistConstraint> cone =
      other ? std::make_unique<btConeTwistConstraint>(own, *other, frameInOwn, frameInOther)
            : std::make_unique<btConeTwistConstraint>(own, frameInOwn);
  // Bullet takes radians: the default 45, 45 and 30 degrees become about 0.785, 0.785 and 0.524.
  cone->setLimit(btRadians(swingSpan1_), btRadians(swingSpan2_), btRadians(twistSpan_));
  return cone;
}

}  // namespace engine

#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics3d/Joint3D.h"

namespace engine {

// Turns about its axis only (an elbow, a knee), optionally between two angles in degrees
// measured from the rest pose.
class HingeJoint3D final : public Joint3D {
 public:
  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  // (lower, upper) in degrees; a lower above the upper is refused with an error.
  Vector2 Limits() const { return limits_; }
  void SetLimits(Vector2 degrees);

 private:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody* other, const btTransform& frameInOwn,
                                                     const btTransform& frameInOther) const override;
  Vector2 limits_{-90, 90};
  bool useLimits_ = false;
};

}  // namespace engine

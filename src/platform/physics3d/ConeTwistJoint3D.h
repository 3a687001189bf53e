#pragma once

#include "platform/physics3d/Joint3D.h"

namespace engine {

// A ball joint that swings inside a cone about its axis and twists about it a limited amount (a
// shoulder, a hip, a neck). Spans are half-angles in degrees, from 0 to 180.
class ConeTwistJoint3D final : public Joint3D {
 public:
  float SwingSpan1() const { return swingSpan1_; }
  float SwingSpan2() const { return swingSpan2_; }
  float TwistSpan() const { return twistSpan_; }
  void SetSwingSpan1(float degrees);
  void SetSwingSpan2(float degrees);
  void SetTwistSpan(float degrees);

 private:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& own, btRigidBody* other, const btTransform& frameInOwn,
                                                     const btTransform& frameInOther) const override;
  bool SetSpan(float& span, float degrees, const char* name);
  float swingSpan1_ = 45;
  float swingSpan2_ = 45;
  float twistSpan_ = 30;
};

}  // namespace engine

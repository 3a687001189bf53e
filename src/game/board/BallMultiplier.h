#pragma once

#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
class TextMesh;
}  // namespace engine

// A gate among the pins: every normal ball ("Ball") that passes it turns into multiplierAmount
// balls: the ball goes on unchanged and multiplierAmount - 1 bonus balls from the pool fly off
// sideways from where it is. Bonus balls pass without being multiplied again. The gate punches
// its own scale when a ball passes, one punch at a time.
class BallMultiplier : public engine::Component {
 public:
  // No punch is running.
  bool CanPunch() const { return canPunch; }

  void OnBeforeFirstFrame() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static constexpr float kSidewaysForce = 60;
  static constexpr float kMaxSidewaysDraw = 2;

  void AddBonusBalls(engine::Vector3 at);
  void Punch();

  engine::TemplateRef bonusBall;
  int multiplierAmount = 2;
  engine::Ref<engine::TextMesh> text;
  bool canPunch = true;
  float punchTimer = 0.2f;
};

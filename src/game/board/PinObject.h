#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace engine

// One pin of a board. The physics bounces the balls off its collider; the pin itself only adds
// a short visual bounce (its bumper punches and its sprite flashes), one at a time.
class PinObject : public engine::Component {
 public:
  bool IsBouncing() const { return isBouncing; }

  void OnBeforeFirstFrame() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool isBouncing = false;
  float bounceTimer = 0.2f;                   // seconds the bounce lasts
  engine::Ref<engine::GameObject> bumperObj;  // its local scale punches
  engine::Ref<engine::SpriteRenderer> spRend;
};

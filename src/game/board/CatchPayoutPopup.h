#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
class TextMesh;
}  // namespace engine
class BallCatcher;

// The "+$" amount that rises from a catcher each time a ball pays there, so the player sees
// where the money came from and how much it was. Sits beside the BallCatcher on its object and
// hears the same trigger entries; it only reads the catcher (its value, whether it carried a
// bonus, in which case the ball paid nothing and no amount shows). One text a catcher: a new catch
// restarts it from the catcher.
class CatchPayoutPopup : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

  engine::Ref<engine::TextMesh> text;  // the rising amount; a child of the catcher
  float rise = 0.6f;                   // world units it climbs
  float duration = 0.7f;               // seconds from the catch until it has faded

 private:
  void Show(float progress);

  engine::Ref<BallCatcher> catcher_;
  engine::Vector3 start_;
  float age_ = 0;
  bool offered_ = false;  // the catcher carried a bonus at the end of the last frame
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class TextMesh;
}  // namespace engine

// One catcher of a challenge board: a trigger area that hands every ball falling into it to the
// challenge session with the catcher's value, and shows that value. The session decides whether
// the ball counts (only balls it dropped in this level do) and takes the ball off the board.
class ChallengeCatcher : public engine::Component {
 public:
  int value = 1;
  engine::Ref<engine::TextMesh> valueText;  // optional

  int Value() const { return value; }

  void OnBeforeFirstFrame() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Punch();
  bool punching_ = false;
};

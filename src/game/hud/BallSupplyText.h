#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"

namespace engine {
class ComponentRegistry;
}
class BallCountText;
class BoardBallController;

// The size of the ball supply beside the ball counter ("/10"), so the counter reads as balls in
// hand against the supply ("7/10") and a purchase of the Ball path shows where it went. Blank
// while the counter shows its free-balls icon. Only reads: the supply's stored size and the
// counter's state, each frame, writing the text only when what it shows changes.
class BallSupplyText : public engine::Component {
 public:
  engine::Ref<BallCountText> counter;  // the ball counter it stands beside

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::TextMesh> text_;
  engine::Ref<BoardBallController> supply_;
  int shownSupply_ = -1;
  bool shownBlank_ = false;
};

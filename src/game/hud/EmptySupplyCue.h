#pragma once

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class TextMesh;
class TouchInput;
struct Finger;
}  // namespace engine
namespace engine {
class FeedbackPlayer;
}
class BoardBallController;


// Answers a tap on the board that finds no ball in hand: the ball counter flashes in the cue
// colour and swells, a short message shows for a moment and the feedback player (a refusal sound,
// a haptic) plays, so the tap is not simply lost.
// It only listens (the engine's taps, the hub's bonus actions) and reads the supply: during the
// free-balls bonus a tap always drops, so no cue shows then.
class EmptySupplyCue : public engine::Component {
 public:
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

  engine::Ref<engine::TextMesh> counter;     // the ball counter to flash
  engine::Ref<engine::GameObject> message;   // shown while the cue runs; inactive otherwise
  engine::Ref<engine::FeedbackPlayer> feedback;  // optional: the cue's sound and haptic, played as it starts
  engine::Color cueColor{1.0f, 0.35f, 0.35f, 1.0f};
  float showTime = 1.2f;  // seconds the cue lasts

  bool IsShowing() const { return left_ > 0; }

 private:
  void OnTap(const engine::Finger& finger);
  void OnBonusStarted(BonusTypes type);
  void OnBonusEnded();
  void Apply(float strength);

  engine::Ref<BoardBallController> supply_;
  engine::TouchInput* touch_ = nullptr;
  engine::Color counterColor_;
  engine::Vector3 counterScale_{1, 1, 1};
  int inHandBeforeTap_ = 1;  // the supply as the last frame left it (a tap is read before the frame)
  bool freeBalls_ = false;
  float left_ = 0;
};

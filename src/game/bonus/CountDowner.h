#pragma once

#include "game/bonus/BonusTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Image;
class UITextMesh;
}  // namespace engine

// The running-bonus panel's label and draining fill. The fill counts its own copy of the
// bonus's scaled time (the same frames as BonusTimeManager), full at the start and empty at the
// end; the panel shows no digits. The image and the label belong to the panel.
class CountDowner : public engine::Component {
 public:
  // Starts over: the label names the kind, the fill starts full and drains over timeToBeat.
  void SetTimer(float timeToBeat, BonusTypes type);
  // Stops the fill where it is.
  void StopTimer();

  bool IsCounting() const { return isCounting; }
  float CurrentTimer() const { return currentTimer; }

  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool isCounting = false;
  float countDownTime = 0;
  float currentTimer = 0;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::UITextMesh> text;
};

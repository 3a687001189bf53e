#include "game/bonus/CountDowner.h"

#include "platform/core/Time.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITextMesh.h"

void CountDowner::SetTimer(float timeToBeat, BonusTypes type) {
  currentTimer = 0;
  countDownTime = timeToBeat;
  isCounting = true;
  if (text) text->SetText(type == BonusTypes::DoublePoint ? "Double Income" : "Infinite Balls");
}

void CountDowner::StopTimer() {
  currentTimer = 0;
  isCounting = false;
}

// Runs only while the panel is active: a hidden panel's component gets no frames.
void CountDowner::OnFrame() {
  if (!isCounting) return;
  currentTimer += engine::Time::Delta();
  // The image clamps the amount to 0..1, so the fill stays empty past the duration.
  if (image) image->SetFillAmount((countDownTime - currentTimer) / countDownTime);
}

void CountDowner::Register(engine::ComponentRegistry& registry) {
  registry.Register<CountDowner>("CountDowner")
      .Field("image", &CountDowner::image)
      .Field("text", &CountDowner::text)
      .Operation("StopTimer", &CountDowner::StopTimer);
}

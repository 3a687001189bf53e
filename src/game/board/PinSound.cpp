/*
 * Passes pin hits on to the registered PinSound, which counts them and plays its feedback.
 */
#include "game/board/PinSound.h"

#include "platform/feedback/FeedbackPlayer.h"
#include "platform/registry/ComponentRegistry.h"

void PinSound::Notify() {
  if (engine::Ref<PinSound> sound = Registered()) sound->Hit();
}

void PinSound::Hit() {
  // Counted even when no feedback is set.
  ++hits_;
  if (feedback) feedback->Play();
}

void PinSound::Register(engine::ComponentRegistry& registry) {
  registry.Register<PinSound>("PinSound").Field("feedback", &PinSound::feedback);
}

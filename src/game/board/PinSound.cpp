#include "game/board/PinSound.h"

#include "platform/feedback/FeedbackPlayer.h"
#include "platform/registry/ComponentRegistry.h"

void PinSound::OnCreate() {
  Singleton<PinSound>::OnCreate();
  if (!heard_) heard_ = this;
}

void PinSound::Notify() {
  if (heard_) heard_->Hit();
}

void PinSound::Hit() {
  ++hits_;
  if (feedback) feedback->Play();
}

void PinSound::Register(engine::ComponentRegistry& registry) {
  registry.Register<PinSound>("PinSound").Field("feedback", &PinSound::feedback);
}

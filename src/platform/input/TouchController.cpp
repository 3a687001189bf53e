#include "platform/input/TouchController.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"

namespace engine {

void TouchController::OnEnable() {
  // A scene built without an engine (a bare Scene in a tool) has nobody to sign in with.
  Engine* engine = Engine::Current();
  if (!engine || signedInWith_) return;
  signedInWith_ = &engine->touch();
  signedInWith_->ControllerEnabled();
}

void TouchController::OnDisable() {
  if (!signedInWith_) return;
  signedInWith_->ControllerDisabled();
  signedInWith_ = nullptr;
}

}  // namespace engine

#include "app/EffectDevices.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/audio/MixerOutput.h"
#include "platform/core/Engine.h"
#include "platform/haptics/GameControllerRumble.h"
#include "platform/log/Log.h"

namespace {

// A window no one sees (SDL's dummy or offscreen display: tests, capture runs) has no player
// holding a controller, so the game-controller subsystem is left closed there.
bool SomeoneCanSeeTheWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

}  // namespace

EffectDevices::EffectDevices(engine::Engine& engine, bool muted) : engine_(&engine) {
  if (SomeoneCanSeeTheWindow()) {
    rumble_ = std::make_unique<engine::GameControllerRumble>();
    if (rumble_->Available()) engine.haptics().SetDevice(rumble_.get());
  }
  engine.sound().SetMuted(muted);
  if (muted) return;
  std::string error;
  mixer_ = engine::MixerOutput::Open(engine.sound().Bank(), error);
  if (mixer_)
    engine.sound().SetOutput(mixer_.get());
  else
    engine::Log::Warning("No sound: " + error);
}

EffectDevices::~EffectDevices() {
  engine_->sound().SetOutput(nullptr);
  engine_->haptics().SetDevice(nullptr);
}

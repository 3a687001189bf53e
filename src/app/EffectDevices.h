#pragma once

#include <memory>

namespace engine {
class Engine;
class GameControllerRumble;
class MixerOutput;
}  // namespace engine

// The devices a window run plays its effects on, attached to the engine's haptics and sound
// libraries for as long as this lives: the first game controller's rumble (on a display a
// person can see), and, unless sound is muted, the audio device. A device that cannot be had is said in one warning in the log and
// left out; the libraries keep recording either way. Headless runs never make one, so they
// never open an audio device or the game-controller subsystem.
class EffectDevices {
 public:
  EffectDevices(engine::Engine& engine, bool muted);
  ~EffectDevices();
  EffectDevices(const EffectDevices&) = delete;
  EffectDevices& operator=(const EffectDevices&) = delete;

 private:
  engine::Engine* engine_;
  std::unique_ptr<engine::GameControllerRumble> rumble_;
  std::unique_ptr<engine::MixerOutput> mixer_;
};

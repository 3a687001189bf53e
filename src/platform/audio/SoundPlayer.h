#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundRequest.h"
#include "platform/core/RecentList.h"

namespace engine {

class SoundOutput;

// The sound library: plays the bank's effects by name. The engine owns one (Engine::sound()).
//
// Every request for a known sound is recorded (name, game-clock time, volume), heard or not,
// so tests and the state file see what the game asked for. It is heard only when an output is
// attached (the window attaches the audio device, MixerOutput; headless runs attach none),
// neither the run (Muted: --mute, headless) nor the player (PlayerMuted: the game's own sound
// switch) has muted it, and the level (request volume x master volume) is above 0. The two
// mutes are kept apart so a silent run never overwrites what the player chose. A name the
// bank does not have is refused with a warning naming the sounds there are.
class SoundPlayer {
 public:
  static constexpr std::size_t kKeptRequests = 256;
  static constexpr float kDefaultMasterVolume = 0.8f;

  // Asks for the sound at `volume` (clamped to 0 to 1). True when it was recorded.
  bool Play(std::string_view name, float volume = 1);

  float MasterVolume() const { return masterVolume_; }
  // Refuses, with an error naming it, a value outside 0 to 1.
  bool SetMasterVolume(float volume);
  bool Muted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool PlayerMuted() const { return playerMuted_; }
  void SetPlayerMuted(bool muted) { playerMuted_ = muted; }

  // Not owned; nullptr detaches. The output must outlive its attachment.
  void SetOutput(SoundOutput* output) { output_ = output; }
  SoundOutput* Output() const { return output_; }

  // The sounds it plays: the process's standard bank.
  const SoundBank& Bank() const { return SoundBank::Standard(); }
  // The last kKeptRequests requests, oldest first; the counts cover all of them.
  const RecentList<SoundRequest, kKeptRequests>& Recent() const { return recent_; }
  std::uint64_t RequestCount() const { return requests_; }
  std::uint64_t RequestCount(std::string_view name) const;
  // Requests that reached the output and were started by it.
  std::uint64_t HeardCount() const { return heard_; }

 private:
  RecentList<SoundRequest, kKeptRequests> recent_;
  std::map<std::string, std::uint64_t, std::less<>> byName_;
  std::uint64_t requests_ = 0;
  std::uint64_t heard_ = 0;
  SoundOutput* output_ = nullptr;
  float masterVolume_ = kDefaultMasterVolume;
  bool muted_ = false;
  bool playerMuted_ = false;
};

}  // namespace engine

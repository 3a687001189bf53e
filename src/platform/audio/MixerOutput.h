#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundOutput.h"

struct Mix_Chunk;

namespace engine {

class SoundBank;

// The audio device, through SDL2_mixer: the bank's clips are copied into mixer chunks when it
// opens, and each play takes a free voice (kVoices of them; with none free the sound is
// dropped, so a shower of requests never piles up). Opening it opens SDL's audio subsystem and
// a device, so only the window makes one, and only when sound is not muted.
class MixerOutput : public SoundOutput {
 public:
  static constexpr int kVoices = 16;

  // The device, or nullptr with the reason in `error` (no audio device, a driver refusing).
  static std::unique_ptr<MixerOutput> Open(const SoundBank& bank, std::string& error);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  bool Play(const SoundClip& clip, float volume) override;

 private:
  struct Loaded {
    std::string name;
    std::vector<std::int16_t> samples;  // the chunk points into these
    Mix_Chunk* chunk = nullptr;
  };

  MixerOutput() = default;
  void Load(const SoundBank& bank);

  std::vector<std::unique_ptr<Loaded>> clips_;
};

}  // namespace engine

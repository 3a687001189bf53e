#pragma once

#include <span>
#include <string>

#include "platform/audio/SoundClip.h"
#include "platform/audio/Tone.h"

namespace engine {

// Makes sound clips out of tones, so the game needs no sound files. The voices are summed and
// clipped to full scale; the clip lasts until the last voice ends. Noise comes from a generator
// of its own with a fixed seed, so a clip is the same at every start-up.
class SoundSynth {
 public:
  static SoundClip Render(std::string name, std::span<const Tone> tones);
};

}  // namespace engine

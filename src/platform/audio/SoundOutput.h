#pragma once

#include "platform/audio/SoundClip.h"

namespace engine {

// Where sounds are heard: the audio device (MixerOutput), or a test's recorder.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts the clip at `volume` (0 to 1, the master volume already applied); false when it
  // could not be played (no free voice, an unknown clip).
  virtual bool Play(const SoundClip& clip, float volume) = 0;
};

}  // namespace engine

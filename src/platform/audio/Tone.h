#pragma once

namespace engine {

// One voice of a generated sound: a waveform gliding from startHz to endHz (exponentially, so
// the glide sounds even), starting `delay` seconds into the clip, rising over `attack` seconds
// and then dying away exponentially (`decay`: how many times e the level falls per second)
// until `seconds` have passed.
struct Tone {
  enum class Wave { Sine, Square, Triangle, Noise };

  Wave wave = Wave::Sine;
  float startHz = 440;
  float endHz = 440;
  float delay = 0;
  float seconds = 0.1f;
  float attack = 0.002f;
  float decay = 20;
  float gain = 0.5f;  // peak level, 0 to 1 of full scale
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One short sound effect as the mixer plays it: mono signed 16-bit samples at kSampleRate.
struct SoundClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  std::vector<std::int16_t> samples;

  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine

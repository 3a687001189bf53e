#include "platform/audio/SoundBank.h"

#include <initializer_list>
#include <string>

#include "platform/audio/SoundSynth.h"

namespace engine {

namespace {

using Wave = Tone::Wave;

SoundClip Make(std::string name, std::initializer_list<Tone> tones) {
  return SoundSynth::Render(std::move(name), std::span<const Tone>(tones.begin(), tones.size()));
}

}  // namespace

SoundBank::SoundBank() {
  clips_.push_back(Make("click", {{Wave::Square, 2200, 1800, 0, 0.018f, 0.001f, 160, 0.30f},
                                  {Wave::Noise, 1, 1, 0, 0.010f, 0.0005f, 300, 0.15f}}));
  clips_.push_back(Make("tick", {{Wave::Sine, 1600, 1500, 0, 0.030f, 0.001f, 140, 0.22f}}));
  clips_.push_back(Make("chime", {{Wave::Sine, 880, 880, 0, 0.60f, 0.004f, 6, 0.35f},
                                  {Wave::Sine, 1760, 1760, 0, 0.40f, 0.004f, 10, 0.10f},
                                  {Wave::Sine, 1320, 1320, 0.09f, 0.60f, 0.004f, 6, 0.30f}}));
  clips_.push_back(Make("coin", {{Wave::Square, 988, 988, 0, 0.07f, 0.002f, 15, 0.18f},
                                 {Wave::Square, 1319, 1319, 0.07f, 0.20f, 0.002f, 12, 0.18f}}));
  clips_.push_back(Make("pop", {{Wave::Sine, 400, 900, 0, 0.06f, 0.002f, 30, 0.40f}}));
  clips_.push_back(Make("buzz", {{Wave::Square, 140, 120, 0, 0.25f, 0.005f, 4, 0.25f}}));
}

const SoundBank& SoundBank::Standard() {
  static const SoundBank bank;
  return bank;
}

const SoundClip* SoundBank::Find(std::string_view name) const {
  for (const SoundClip& clip : clips_)
    if (clip.name == name) return &clip;
  return nullptr;
}

std::string SoundBank::NameList() const {
  std::string list;
  for (const SoundClip& clip : clips_) list += (list.empty() ? "" : ", ") + clip.name;
  return list;
}

}  // namespace engine

/*
 * Builds a fixed set of named effects by rendering short lists of tones, and looks them up by
 * name. The constructor renders them all at once, so the first call of Standard pays for the
 * synthesis and later calls share the result. Find hands out pointers into clips_, so growing that
 * vector after construction could leave callers with dangling ones.
 */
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
  // Tone values run in the order wave, startHz, endHz, delay, seconds, attack, decay, gain. Here
  // the square voice glides from 2200 to 1800 Hz in 18 ms.
  clips_.push_back(Make("click", {{Wave::Square, 2200, 1800, 0, 0.018f, 0.001f, 160, 0.30f},
                                  {Wave::Noise, 1, 1, 0, 0.010f, 0.0005f, 300, 0.15f}}));
  clips_.push_back(Make("tick", {{Wave::Sine, 1600, 1500, 0, 0.030f, 0.001f, 140, 0.22f}}));
  // The third voice enters at 0.09 s and lasts 0.60 s, so the clip runs 0.69 s.
  clips_.push_back(Make("chime", {{Wave::Sine, 880, 880, 0, 0.60f, 0.004f, 6, 0.35f},
                                  {Wave::Sine, 1760, 1760, 0, 0.40f, 0.004f, 10, 0.10f},
                                  {Wave::Sine, 1320, 1320, 0.09f, 0.60f, 0.004f, 6, 0.30f}}));
  // The second note starts at 0.07 s, just as the first ends.
  clips_.push_back(Make("coin", {{Wave::Square, 988, 988, 0, 0.07f, 0.002f, 15, 0.18f},
                                 {Wave::Square, 1319, 1319, 0.07f, 0.20f, 0.002f, 12, 0.18f}}));
  clips_.push_back(Make("pop", {{Wave::Sine, 400, 900, 0, 0.06f, 0.002f, 30, 0.40f}}));
  clips_.push_back(Make("buzz", {{Wave::Square, 140, 120, 0, 0.25f, 0.005f, 4, 0.25f}}));
  clips_.push_back(Make("pin", {{Wave::Triangle, 2400, 2100, 0, 0.035f, 0.0008f, 110, 0.16f},
                                {Wave::Sine, 4800, 4600, 0, 0.020f, 0.0005f, 200, 0.05f}}));
  // Notes enter 0.06 s apart but the square ones last 0.08 s, so neighbours overlap by 0.02 s.
  clips_.push_back(Make("purchase", {{Wave::Square, 523, 523, 0, 0.08f, 0.002f, 18, 0.12f},
                                     {Wave::Square, 659, 659, 0.06f, 0.08f, 0.002f, 18, 0.12f},
                                     {Wave::Square, 784, 784, 0.12f, 0.08f, 0.002f, 18, 0.12f},
                                     {Wave::Sine, 1047, 1047, 0.18f, 0.35f, 0.003f, 8, 0.28f}}));
  clips_.push_back(Make("bonus_start", {{Wave::Triangle, 330, 990, 0, 0.35f, 0.01f, 3, 0.30f},
                                        {Wave::Sine, 660, 1980, 0.05f, 0.35f, 0.01f, 4, 0.15f},
                                        {Wave::Sine, 1319, 1319, 0.32f, 0.45f, 0.004f, 6, 0.25f}}));
  clips_.push_back(Make("bonus_end", {{Wave::Triangle, 880, 330, 0, 0.40f, 0.01f, 4, 0.28f},
                                      {Wave::Sine, 440, 220, 0.10f, 0.40f, 0.01f, 5, 0.15f}}));
  // Noise takes no pitch from its frequencies; 1 and 1 just keep the glide ratio at 1.
  clips_.push_back(Make("burst", {{Wave::Noise, 1, 1, 0, 0.18f, 0.001f, 22, 0.30f},
                                  {Wave::Sine, 300, 1400, 0, 0.15f, 0.002f, 14, 0.30f}}));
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

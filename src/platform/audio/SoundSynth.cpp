/*
 * Renders tones into 16-bit samples: LengthOf sizes a buffer of doubles, AddTone sums each voice
 * into it, and Render limits and converts the sum. Because limiting comes last, voices may pass
 * full scale midway and cancel back below it.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

class NoiseSource {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits fit a double exactly, which gives values from -1 up to but not including 1.
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

double WaveAt(Tone::Wave wave, double phase, NoiseSource& noise) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case Tone::Wave::Sine: return std::sin(kTwoPi * cycle);
    case Tone::Wave::Square: return cycle < 0.5 ? 1.0 : -1.0;
    // Runs from -1 at cycle 0 through 0 at 0.25 to 1 at 0.5, then back down.
    case Tone::Wave::Triangle: return 1 - 4 * std::abs(cycle - 0.5);
    case Tone::Wave::Noise: return noise.Next();
  }
  return 0;
}

double Envelope(const Tone& tone, double t) {
  const double rise = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
  // The fall starts once the attack is over: with decay 20, the level is down to about 0.37 after
  // a further 0.05 s.
  const double fall = std::exp(-tone.decay * std::max(0.0, t - tone.attack));
  // The last 5 ms fade to nothing, so no voice ends with a click.
  const double tail = std::clamp((tone.seconds - t) / 0.005, 0.0, 1.0);
  return rise * fall * tail;
}

void AddTone(const Tone& tone, std::vector<double>& mix) {
  NoiseSource noise;
  const auto first = static_cast<std::size_t>(std::max(0.f, tone.delay) * SoundClip::kSampleRate);
  const auto count = static_cast<std::size_t>(std::max(0.f, tone.seconds) * SoundClip::kSampleRate);
  const double ratio = tone.startHz > 0 && tone.endHz > 0 ? tone.endHz / tone.startHz : 1.0;
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SoundClip::kSampleRate;
    // A glide from 330 to 990 Hz has ratio 3 and passes about 572 Hz halfway, not 660.
    const double hz = tone.startHz * std::pow(ratio, tone.seconds > 0 ? t / tone.seconds : 0);
    mix[first + i] += tone.gain * Envelope(tone, t) * WaveAt(tone.wave, phase, noise);
    // Adding up the phase keeps the wave continuous while hz changes; hz * t would bend the pitch.
    phase += hz / SoundClip::kSampleRate;
  }
}

std::size_t LengthOf(std::span<const Tone> tones) {
  float end = 0;
  for (const Tone& tone : tones) end = std::max(end, std::max(0.f, tone.delay) + std::max(0.f, tone.seconds));
  // The extra sample is a margin for rounding, since AddTone truncates its offset and count
  // separately and writes without a bounds check. With no tones, the clip is one silent sample.
  return static_cast<std::size_t>(end * SoundClip::kSampleRate) + 1;
}

}  // namespace

SoundClip SoundSynth::Render(std::string name, std::span<const Tone> tones) {
  std::vector<double> mix(LengthOf(tones), 0.0);
  for (const Tone& tone : tones) AddTone(tone, mix);
  SoundClip clip{std::move(name), {}};
  clip.samples.reserve(mix.size());
  constexpr double kFull = std::numeric_limits<std::int16_t>::max();
  for (const double level : mix) clip.samples.push_back(static_cast<std::int16_t>(std::clamp(level, -1.0, 1.0) * kFull));
  return clip;
}

}  // namespace engine

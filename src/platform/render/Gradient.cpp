/*
 * Turns a position along 0..1 into a colour from two independent key lists, one for red, green and
 * blue and one for alpha. SetKeys checks and sorts the keys once, so Evaluate can rely on their
 * order; Bracket then finds the neighbouring keys in either list, and the mode decides whether
 * their values are mixed.
 */
#include "platform/render/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace engine {

namespace {

bool IsValidTime(float time) { return std::isfinite(time) && time >= 0 && time <= 1; }

template <class Key>
bool CheckTimes(const std::vector<Key>& keys, const char* kind) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!IsValidTime(keys[i].time)) {
      Log::Error(std::string("Gradient::SetKeys: ") + kind + " key " + std::to_string(i) +
                 " has time " + std::to_string(keys[i].time) +
                 ", outside 0..1; the gradient keeps its keys");
      return false;
    }
  return true;
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  // Keys with equal times keep the order they were given in, so two keys at 0.5 make a sharp jump:
  // the first is read at 0.5 itself, the second just after.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The pair of keys around `t` and how far `t` is between them (0 at the first, 1 at the
// second); both the same key outside the keyed range. `keys` is sorted and not empty.
template <class Key>
void Bracket(const std::vector<Key>& keys, float t, bool fixed, const Key*& low, const Key*& high,
             float& fraction) {
  // With keys at 0, 0.5 and 1 and t = 0.75, Blend gives the keys at 0.5 and 1 and a fraction of
  // 0.5, while Fixed gives the key at 1 twice.
  const auto after = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
  if (after == keys.end()) {
    low = high = &keys.back();
  } else if (after == keys.begin() || fixed) {
    low = high = &*after;
  } else {
    low = &*(after - 1);
    high = &*after;
  }
  const float span = high->time - low->time;
  // The span is 0 when both are the same key; the test avoids dividing by it.
  fraction = span > 0 ? (t - low->time) / span : 0;
}

}  // namespace

Gradient Gradient::Between(Color from, Color to) {
  Gradient gradient;
  gradient.colorKeys_ = {{from, 0}, {to, 1}};
  gradient.alphaKeys_ = {{from.a, 0}, {to.a, 1}};
  return gradient;
}

bool Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  // Both lists are checked before either is stored, so a bad alpha key leaves the colours alone
  // too.
  if (!CheckTimes(colorKeys, "colour") || !CheckTimes(alphaKeys, "alpha")) return false;
  SortByTime(colorKeys);
  SortByTime(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  return true;
}

Color Gradient::Evaluate(float t) const {
  // std::clamp would let a NaN through, since its comparisons are all false.
  t = std::isnan(t) ? 0 : std::clamp(t, 0.0f, 1.0f);
  const Rgb rgb = EvaluateColor(t);
  return {rgb.r, rgb.g, rgb.b, EvaluateAlpha(t)};
}

Gradient::Rgb Gradient::EvaluateColor(float t) const {
  if (colorKeys_.empty()) return {1, 1, 1};
  const GradientColorKey* low = nullptr;
  const GradientColorKey* high = nullptr;
  float f = 0;
  Bracket(colorKeys_, t, mode_ == Mode::Fixed, low, high, f);
  const Color c = Color::Lerp(low->color, high->color, f);
  return {c.r, c.g, c.b};
}

float Gradient::EvaluateAlpha(float t) const {
  if (alphaKeys_.empty()) return 1;
  const GradientAlphaKey* low = nullptr;
  const GradientAlphaKey* high = nullptr;
  float f = 0;
  Bracket(alphaKeys_, t, mode_ == Mode::Fixed, low, high, f);
  return low->alpha + (high->alpha - low->alpha) * f;
}

}  // namespace engine

#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is not used: alpha comes from the alpha keys
  float time = 0;
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const GradientAlphaKey&) const = default;
};

// Colour along 0..1 (over a particle's life, along a bar): colour keys give red, green and blue,
// alpha keys give alpha, each kept sorted by time. Blend interpolates between the keys either
// side; Fixed holds each key's value from the previous key up to its own time (steps). Before
// the first key and after the last the nearest key holds. No colour keys read white, no alpha
// keys read opaque. A plain value: copy it freely.
class Gradient {
 public:
  enum class Mode { Blend, Fixed };

  Gradient() = default;
  // A two-key blend from `from` at 0 to `to` at 1, alpha included.
  static Gradient Between(Color from, Color to);

  // Replaces the keys. Refuses (with an error naming the key) a time outside 0..1 or not a
  // number, keeping the keys it had.
  bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

  // The colour at `t`, clamped to 0..1 (a `t` that is not a number reads as 0). Allocates
  // nothing, so particles can call it every frame.
  Color Evaluate(float t) const;

  bool operator==(const Gradient&) const = default;

 private:
  struct Rgb {
    float r, g, b;
  };
  Rgb EvaluateColor(float t) const;
  float EvaluateAlpha(float t) const;

  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  Mode mode_ = Mode::Blend;
};

}  // namespace engine

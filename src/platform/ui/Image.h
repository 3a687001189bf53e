#pragma once

#include <string>
#include <utility>

#include "platform/ui/Graphic.h"

namespace engine {

// A UI image: a named sprite (or a plain tinted rectangle when it has none) drawn in its
// RectTransform. A filled image shows only part of itself, the fill amount, which is how the
// game draws progress bars and cooldown rings.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // The side a fill grows from: Left or Right for a horizontal fill, Bottom or Top for a
  // vertical one, any side for a radial sweep.
  enum class FillOrigin { Left, Right, Bottom, Top };

  Image() = default;

  const std::string& SpriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }

  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // The shown part, 0 to 1; values outside are clamped, a value that is not a number is
  // refused with an error and the fill stays as it was.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  std::string spriteName_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

// The root of a screen-space interface. UI below it is laid out in canvas units; the canvas
// maps them to screen pixels with one scale factor, so a layout authored for the reference
// resolution fits every screen. The canvas covers the whole screen: its rectangle in canvas
// units is the screen size divided by the scale factor, with the origin at the bottom-left.
//
// Canvases draw (and take touches) by sorting order, higher on top; a canvas below another
// canvas is part of that canvas's drawing and uses its own scale factor only for its rectangle.
class Canvas : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // canvas units are pixels times the constant scale factor
    ScaleWithScreenSize,  // fit the reference resolution by width, height or a blend of both
  };

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  // The portrait size the layout was authored for (1080 x 1920 by default).
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  // Refuses a size that is not positive, with an error naming it.
  bool SetReferenceResolution(Vector2 resolution);
  // 0 fits the width, 1 the height; between blends the two (logarithmically, so 0.5 treats a
  // doubling of width and a halving of height alike). Clamped to 0..1.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // The factor used by ConstantPixelSize.
  float ConstantScaleFactor() const { return constantScaleFactor_; }
  bool SetConstantScaleFactor(float factor);

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit, for the current Screen size.
  float ScaleFactor() const;
  // The canvas's own rectangle in canvas units: (0, 0) to the screen size over the scale.
  Rect CanvasRect() const;
  Vector2 ScreenToCanvas(Vector2 screenPixels) const { return screenPixels / ScaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

 private:
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080, 1920};
  float match_ = 0;
  float constantScaleFactor_ = 1;
  int sortingOrder_ = 0;
};

}  // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of every drawn UI element (images, texts). It holds the tint and whether the element
// takes touches (raycast target): a touch on a raycast target is a touch on the interface, not
// on the board behind it. Its rectangle comes from the RectTransform on the same object.
// Only the concrete graphics can be added to an object.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform* rectTransform() const;
  // The nearest canvas at or above this element; nullptr when it is outside every canvas.
  Canvas* canvas() const;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine

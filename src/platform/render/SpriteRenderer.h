#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/SpriteShape.h"

namespace engine {

// A flat 2D shape or image drawn at its object's transform. It only holds what a renderer
// needs (shape, image name, tint, size, draw order); game code tints and sizes it, tests read
// it back, and a renderer draws it later.
class SpriteRenderer : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  // Changes only the alpha, keeping the colour (fades).
  void SetAlpha(float alpha) { color_.a = alpha; }

  SpriteShape Shape() const { return shape_; }
  // Circle or rounded rectangle; an image needs a name, so it goes through SetImage.
  void SetShape(SpriteShape shape);
  // Draws the named image (an asset name, e.g. "peg_glow").
  void SetImage(std::string imageName);
  const std::string& ImageName() const { return imageName_; }
  // Corner radius of a rounded rectangle, as a fraction (0 to 0.5) of its shorter side.
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float fraction);

  // Size in world units before the transform's scale.
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  // Size in world units after the transform's scale.
  Vector2 WorldSize() const;

  // Higher draws later (on top); equal orders draw in creation order.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }

 private:
  Color color_ = Color::White();
  SpriteShape shape_ = SpriteShape::Circle;
  std::string imageName_;
  float cornerRadius_ = 0.2f;
  Vector2 size_{1, 1};
  int sortingOrder_ = 0;
  bool flipX_ = false;
};

}  // namespace engine

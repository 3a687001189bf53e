/*
 * Computes UI rectangles by recursing up the parent chain to a canvas and laying out each level on
 * the way back down. Layout rectangles stay unscaled, while the scales gather separately in
 * toCanvas, so scaling an object never changes how its children are laid out. CanvasRect() applies
 * that mapping, and ScreenRect() then multiplies by the canvas's scale factor.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Scaled(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Where a rectangle with these anchors, pivot, position and size delta sits in `parent`.
Rect LayOut(Rect parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
            Vector2 anchoredPosition, Vector2 sizeDelta) {
  const Vector2 anchorLow = parent.Min() + Scaled(parent.Size(), anchorMin);
  const Vector2 anchorHigh = parent.Min() + Scaled(parent.Size(), anchorMax);
  const Vector2 anchorSpan = anchorHigh - anchorLow;
  const Vector2 size = anchorSpan + sizeDelta;
  // The pivot also picks the point within a stretched anchor area. In a 1000 x 500 parent at the
  // origin, with anchors and pivot at 0.5, position (10, 0) and size delta (100, 100), the pivot
  // lands at (510, 250) and the minimum corner at (460, 200).
  const Vector2 pivotAt = anchorLow + Scaled(anchorSpan, pivot) + anchoredPosition;
  const Vector2 min = pivotAt - Scaled(size, pivot);
  return {min.x, min.y, size.x, size.y};
}

}  // namespace

RectTransform::Resolved RectTransform::ResolveParentOf(const GameObject& object) {
  for (const GameObject* parent = object.ParentObject(); parent; parent = parent->ParentObject()) {
    // Tested before the canvas: a RectTransform beside a Canvas resolves to the canvas's rectangle
    // anyway.
    if (const auto* rect = parent->GetComponent<RectTransform>()) return rect->Resolve();
    if (const auto* canvas = parent->GetComponent<Canvas>())
      return {canvas->CanvasRect(), {}, canvas};
  }
  // No canvas found: an empty rectangle at the origin, an identity mapping and a null canvas, so
  // layout below still works.
  return {};
}

RectTransform::Resolved RectTransform::Resolve() const {
  if (const auto* canvas = gameObject().GetComponent<Canvas>())
    return {canvas->CanvasRect(), {}, canvas};
  const Resolved parent = ResolveParentOf(gameObject());
  Resolved self;
  self.canvas = parent.canvas;
  self.layout =
      LayOut(parent.layout, anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
  // This frame is the parent's frame scaled about the pivot point:
  // p -> pivot + (p - pivot) * s, then the parent's mapping.
  const Vector2 pivotAt = self.layout.Min() + Scaled(self.layout.Size(), pivot_);
  const Vector3 localScale = transform().LocalScale();
  const Vector2 s{localScale.x, localScale.y};
  // Keeps the pivot fixed under scaling. On one axis, pivot 100 and scale 2 give offset -100:
  // point 100 stays at 100 and point 150 moves to 200.
  const Vector2 ownOffset = pivotAt - Scaled(pivotAt, s);
  self.toCanvas.scale = Scaled(s, parent.toCanvas.scale);
  // Own scale first, then the parent's mapping: (p * s + o) * S + O equals p * (s * S) + (o * S +
  // O), so the offset goes through the parent's Apply().
  self.toCanvas.offset = parent.toCanvas.Apply(ownOffset);
  return self;
}

Rect RectTransform::LocalRect() const { return Resolve().layout; }

Rect RectTransform::CanvasRect() const {
  const Resolved r = Resolve();
  const Vector2 a = r.toCanvas.Apply(r.layout.Min());
  const Vector2 b = r.toCanvas.Apply(r.layout.Max());
  // A negative scale mirrors the rectangle; its extent stays the same.
  return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetCanvas();
  if (!canvas) return {};
  const float scale = canvas->ScaleFactor();
  const Rect r = CanvasRect();
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Canvas* RectTransform::GetCanvas() const {
  return gameObject().GetComponentInParent<Canvas>(/*includeInactive=*/true);
}

}  // namespace engine

#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;

// The layout of a UI object, a component beside the object's Transform. The Transform keeps
// the hierarchy (and the scale, which UI effects such as a button's pop animate); this keeps
// where the object sits inside its parent's rectangle:
//  - anchors (min and max, 0..1 of the parent's rectangle) pick a point or an area of the
//    parent; equal anchors pin to a point, different anchors stretch with the parent;
//  - the pivot (0..1 of this rectangle) is the point that sits at the anchored position, and
//    the point the transform's scale grows from;
//  - the anchored position offsets the pivot from the anchor point, in canvas units;
//  - the size delta is the size beyond the anchor area (the whole size for pinned anchors).
// The rectangle is computed on demand from the parent chain up to the Canvas, so moving or
// re-parenting never leaves a stale cache. An object carrying the Canvas is the root: its
// rectangle is the canvas's. A parent without a RectTransform passes its parent's rectangle
// through.
class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
  void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }

  // The laid-out rectangle in the parent's frame (canvas units, before any scale).
  Rect LocalRect() const;
  // The rectangle in canvas units, after the scales of this object and its UI ancestors.
  Rect CanvasRect() const;
  // The rectangle in screen pixels (origin bottom-left, y up). Without a canvas above it, a
  // rectangle has no place on screen and reads as empty at the origin.
  Rect ScreenRect() const;
  // The nearest canvas at or above this object; nullptr when there is none.
  Canvas* GetCanvas() const;

 private:
  // Maps a point of one frame to canvas units: p * scale + offset, per axis.
  struct FrameMapping {
    Vector2 scale{1, 1};
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  };
  struct Resolved {
    Rect layout;            // rectangle in the parent's frame
    FrameMapping toCanvas;  // this object's frame to canvas units
    const Canvas* canvas = nullptr;
  };
  Resolved Resolve() const;
  static Resolved ResolveParentOf(const GameObject& object);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine

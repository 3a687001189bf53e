#pragma once

#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Button;
class Graphic;
class Scene;

// Hit tests of screen points against the interface. A graphic takes part when it is a raycast
// target, enabled, on an object active in the hierarchy, under an enabled canvas, and has a
// RectTransform whose screen rectangle contains the point. Screen points are pixels with the
// origin at the bottom-left and y up, like world y.
//
// Stacking: canvases by sorting order (higher on top; on a tie the later created one), and
// inside a canvas by drawing order (a child over its parent, a later sibling over an earlier
// one). A canvas nested in another canvas stacks as part of the outer one.
class UiRaycaster {
 public:
  // True when a touch at this point lands on the interface. Allocates nothing.
  static bool IsOverInterface(Scene& scene, Vector2 screenPixels);
  // Every graphic under the point, topmost first.
  static std::vector<Graphic*> GraphicsAt(Scene& scene, Vector2 screenPixels);
  // The button that a touch at this point presses: the nearest Button at or above the topmost
  // graphic under the point; nullptr when that graphic belongs to no button (a panel blocks
  // the buttons beneath it).
  static Button* ButtonAt(Scene& scene, Vector2 screenPixels);
};

}  // namespace engine

#pragma once

#include <SDL.h>

#include <vector>

#include "platform/ui/Image.h"

namespace engine {

// The part of a rectangle a radial fill shows, as a polygon to draw as a fan around its first
// point (the sweep's pivot). The sweep turns about the centre (Radial360), the middle of the
// origin side (Radial180) or a corner (Radial90), starting from the origin side and turning
// clockwise on screen or not.
//
// Origins: Radial360 starts pointing at the origin side. Radial180 pivots on the origin side
// and starts along it. Radial90 pivots on a corner, the one at the start of the origin side
// going round the rectangle anticlockwise: Bottom = bottom-left, Right = bottom-right, Top =
// top-right, Left = top-left.
class RadialFill {
 public:
  // Points in the rectangle's own frame (pixels from its centre, y down), for a rectangle of
  // half size `halfWidth` x `halfHeight`; `amount` from 0 to 1. Empty for nothing to draw.
  static void Polygon(Image::FillMethod method, Image::FillOrigin origin, bool clockwise, float amount,
                      float halfWidth, float halfHeight, std::vector<SDL_FPoint>& points);
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

// Splits a simple polygon (no crossing edges, either winding) into convex pieces, as Chipmunk's
// polygon shapes must be convex: ear clipping into triangles, then neighbouring pieces merged
// again wherever the union stays convex. A convex polygon comes back whole.
class ConvexDecomposition {
 public:
  using Polygon = std::vector<Vector2>;

  // Fills `pieces` (counter-clockwise each) and returns an empty string, or returns why the
  // outline is not a polygon it can split (fewer than 3 corners, no area, crossing edges) and
  // leaves `pieces` untouched.
  static std::string Split(const Polygon& outline, std::vector<Polygon>& pieces);

  static float SignedArea(const Polygon& polygon);
  static bool IsConvex(const Polygon& polygon);
};

}  // namespace engine

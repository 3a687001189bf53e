#pragma once

#include <chipmunk/chipmunk.h>
// The setters that re-shape a shape in place (so that a collider keeps its shapes for life).
#include <chipmunk/chipmunk_unsafe.h>

#include "platform/math/Vector2.h"

namespace engine {

// Conversions between our single-precision vectors and Chipmunk's (double precision as Debian
// builds it). Only the physics sources include this; Chipmunk stays out of public headers.
inline cpVect ToCp(Vector2 v) { return cpv(v.x, v.y); }
inline Vector2 FromCp(cpVect v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

}  // namespace engine

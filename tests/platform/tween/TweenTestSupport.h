#pragma once

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace tween_test {

// Equal to the last bit (so -0 and +0 differ), for "ends exactly on" checks.
inline bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(engine::Vector3 a, engine::Vector3 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(engine::Quaternion a, engine::Quaternion b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}
inline bool SameBits(engine::Color a, engine::Color b) {
  return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}

inline std::string Show(engine::Vector3 v) {
  std::ostringstream out;
  out.precision(9);
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

inline float Distance(engine::Vector3 a, engine::Vector3 b) {
  return engine::Vector3::Distance(a, b);
}

// A UI fill a setter tween drives; `sets` counts the setter's calls.
struct Gauge : engine::Component {
  float fill = 0;
  engine::Color tint = engine::Color::White();
  int sets = 0;
};

}  // namespace tween_test

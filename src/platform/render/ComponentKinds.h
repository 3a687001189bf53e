#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

// What the renderer does with a component.
enum class DrawnKind : std::uint8_t { Other, Camera, Sprite, Mesh, WorldText, Particles, Canvas, Button };

// Sorts components into what the renderer draws, once per dynamic type: the renderer looks at
// every component of the scene each frame, and a board has thousands, most of them of a few
// types, so the casts are made once per type and remembered.
class ComponentKinds {
 public:
  DrawnKind Of(const Component& component);

 private:
  static DrawnKind Classify(const Component& component);
  std::unordered_map<const std::type_info*, DrawnKind> known_;
};

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 object layers (GameObject::Layer) touch each other; symmetric, all pairs touch
// at first. The world turns a layer into a Chipmunk shape filter: the layer's bit as category,
// the layers it touches as mask.
class LayerMatrix2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  // Filter fields for one layer's shapes, as Chipmunk's cpShapeFilter holds them.
  struct Filter {
    std::uintptr_t group;
    std::uint32_t categories;
    std::uint32_t mask;
  };

  LayerMatrix2D() { masks_.fill(kAllLayers); }

  // Layers outside 0..31 are refused (false, nothing changed).
  bool SetCollide(int a, int b, bool collide);
  bool Collide(int a, int b) const;
  // The layers that `layer` touches, one bit per layer.
  std::uint32_t Mask(int layer) const;
  Filter FilterFor(int layer) const;

  static bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

 private:
  std::array<std::uint32_t, kLayerCount> masks_{};
};

}  // namespace engine

#include "platform/physics2d/LayerMatrix2D.h"

namespace engine {

bool LayerMatrix2D::SetCollide(int a, int b, bool collide) {
  if (!IsLayer(a) || !IsLayer(b)) return false;
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    masks_[a] |= bitB;
    masks_[b] |= bitA;
  } else {
    masks_[a] &= ~bitB;
    masks_[b] &= ~bitA;
  }
  return true;
}

bool LayerMatrix2D::Collide(int a, int b) const {
  if (!IsLayer(a) || !IsLayer(b)) return false;
  return (masks_[a] >> b) & 1u;
}

std::uint32_t LayerMatrix2D::Mask(int layer) const { return IsLayer(layer) ? masks_[layer] : 0; }

LayerMatrix2D::Filter LayerMatrix2D::FilterFor(int layer) const {
  if (!IsLayer(layer)) layer = 0;
  const std::uint32_t bit = 1u << layer;
  if (masks_[layer] != 0) return {0, bit, masks_[layer]};
  // A layer that touches nothing still has to answer point queries, whose filter Chipmunk checks
  // against the shape's mask too. It keeps its own bit as mask and a group of its own: shapes of
  // one group never touch each other, and every other layer's mask lacks this layer's bit.
  return {static_cast<std::uintptr_t>(layer) + 1, bit, bit};
}

}  // namespace engine

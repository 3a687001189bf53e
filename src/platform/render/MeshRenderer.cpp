/*
 * Picks the material a renderer draws with and makes its private copy on first demand.
 */
#include "platform/render/MeshRenderer.h"

#include <utility>

namespace engine {

namespace {
const Material& DefaultMaterial() {
  static const Material material("Default");
  return material;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  // References from material() end here; the next call copies the new shared material.
  own_.reset();
}

Material& MeshRenderer::material() {
  // The copy is a snapshot: later changes to the shared material do not reach it.
  if (!own_) own_ = std::make_unique<Material>(shared_ ? *shared_ : DefaultMaterial());
  return *own_;
}

const Material& MeshRenderer::RenderedMaterial() const {
  if (own_) return *own_;
  if (shared_) return *shared_;
  return DefaultMaterial();
}

}  // namespace engine

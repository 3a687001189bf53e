#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshKind.h"

namespace engine {

// Draws a built-in mesh with a material. Many renderers share one material asset (all the
// catchers of a board share one); writing through material() first gives this renderer its
// own copy, so tinting one catcher leaves the others and the asset alone. Writing through
// SharedMaterial() changes the asset for everyone who still shares it, on purpose.
class MeshRenderer : public Component {
 public:
  // Uses `material` from now on and drops this renderer's own copy, if it had one.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& SharedMaterial() const { return shared_; }
  // This renderer's own material, copied from the shared one (or a default material) on the
  // first call; later calls return the same copy.
  Material& material();
  bool HasOwnMaterial() const { return own_ != nullptr; }
  // What a renderer draws with: the own copy, else the shared material, else the default.
  const Material& RenderedMaterial() const;
  // Tints this renderer alone: its own material's main colour (how a template gives one kind of
  // object its colour without a material asset of its own).
  void SetMaterialColor(Color color) { material().SetMainColor(color); }

  MeshKind Mesh() const { return mesh_; }
  void SetMesh(MeshKind mesh) { mesh_ = mesh; }
  // Size in world units before the transform's scale.
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size) { size_ = size; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::shared_ptr<Material> shared_;
  std::unique_ptr<Material> own_;
  MeshKind mesh_ = MeshKind::Quad;
  Vector3 size_{1, 1, 1};
  int sortingOrder_ = 0;
};

}  // namespace engine

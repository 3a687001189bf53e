/*
 * Maps a component to the kind the renderer handles, caching the answer under its dynamic type.
 * The first component of a type goes through the casts in Classify, and later ones need just a map
 * lookup.
 */
#include "platform/render/ComponentKinds.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace engine {

DrawnKind ComponentKinds::Of(const Component& component) {
  const std::type_info* type = &typeid(component);
  if (const auto found = known_.find(type); found != known_.end()) return found->second;
  const DrawnKind kind = Classify(component);
  // Other is stored as well, so types that are not drawn also skip the casts next time.
  known_.emplace(type, kind);
  return kind;
}

DrawnKind ComponentKinds::Classify(const Component& component) {
  const Component* c = &component;
  // Casts match derived types too: a class derived from Button counts as Button.
  if (dynamic_cast<const SpriteRenderer*>(c)) return DrawnKind::Sprite;
  if (dynamic_cast<const MeshRenderer*>(c)) return DrawnKind::Mesh;
  if (dynamic_cast<const TextMesh*>(c)) return DrawnKind::WorldText;
  if (dynamic_cast<const ParticleSystem*>(c)) return DrawnKind::Particles;
  if (dynamic_cast<const Camera*>(c)) return DrawnKind::Camera;
  if (dynamic_cast<const Canvas*>(c)) return DrawnKind::Canvas;
  if (dynamic_cast<const Button*>(c)) return DrawnKind::Button;
  return DrawnKind::Other;
}

}  // namespace engine

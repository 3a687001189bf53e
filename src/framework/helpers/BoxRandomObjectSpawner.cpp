/*
 * Fills the spawner's box with copies of a template. A run measures the volume, checks its
 * settings, then makes the copies one at a time: each is instantiated, measured, offered to one
 * shared VolumeFiller and finally parented to the spawner. WorldBoxOf measures both the volume and
 * the copies, so the two follow the same rule for what counts as a box.
 */
#include "framework/helpers/BoxRandomObjectSpawner.h"

#include <cmath>
#include <string>

#include "framework/helpers/VolumeFiller.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace Core::HelperComponents {

namespace {

// A collider's box is what the physics will push against, so it wins over the drawn size.
std::optional<engine::Bounds> OwnBoxOf(const engine::GameObject& object) {
  if (const auto* collider = object.GetComponent<engine::Collider3D>()) return collider->GetBounds();
  const auto* mesh = object.GetComponent<engine::MeshRenderer>();
  if (!mesh) return std::nullopt;
  // A mirrored object has a negative scale, and the absolute value keeps the box size positive: a
  // size of 2 under a scale of -3 gives 6. The object's rotation does not enter the result.
  const engine::Vector3 scale = object.transform().LossyScale();
  const engine::Vector3 size = mesh->Size();
  return engine::Bounds(object.transform().Position(),
                        {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)});
}

}  // namespace

// The object's own box first: the copies a spawner made sit under it and must not become its box.
std::optional<engine::Bounds> BoxRandomObjectSpawner::WorldBoxOf(const engine::GameObject& object) {
  if (std::optional<engine::Bounds> own = OwnBoxOf(object)) return own;
  // Depth first: a child's whole subtree is searched before its next sibling, and the first box
  // found is returned, not a union of them.
  for (const engine::Transform* child : object.transform().Children())
    if (std::optional<engine::Bounds> box = WorldBoxOf(child->gameObject())) return box;
  return std::nullopt;
}

void BoxRandomObjectSpawner::SpawnTemplatesRuntime() {
  const std::optional<engine::Bounds> volume = WorldBoxOf(gameObject());
  if (!volume) {
    engine::Log::Error("BoxRandomObjectSpawner on '" + gameObject().Name() + "' has no box to fill");
    return;
  }
  if (!template_) {
    engine::Log::Error("BoxRandomObjectSpawner on '" + gameObject().Name() + "' has no template");
    return;
  }
  // Checked before the first Instantiate, so a refused run leaves the scene unchanged. 1000 passes
  // and 1001 is refused; a count of zero or less passes too, and the loop then makes nothing.
  if (numberOfObjects > kMaxObjects || numberOfTrials > kMaxTrials) {
    engine::Log::Error("BoxRandomObjectSpawner on '" + gameObject().Name() + "' refused " +
                       std::to_string(numberOfObjects) + " copies of " + std::to_string(numberOfTrials) +
                       " trials each (it places at most " + std::to_string(kMaxObjects) + " copies of at most " +
                       std::to_string(kMaxTrials) + " trials)");
    return;
  }
  // One filler serves the whole run, because each new box must be tried against those already
  // placed.
  VolumeFiller filler(*volume, numberOfTrials);
  for (int i = 0; i < numberOfObjects; ++i) {
    engine::GameObject& copy = template_->Instantiate(scene());
    engine::Vector3 position;
    if (const std::optional<engine::Bounds> box = WorldBoxOf(copy))
      if (filler.FindPositionToBounds(*box, position)) copy.transform().SetPosition(position);
    // Runs for unplaced copies too, so every copy ends up under the spawner.
    copy.transform().SetParent(&transform(), true);
  }
}

void BoxRandomObjectSpawner::Register(engine::ComponentRegistry& registry) {
  registry.Register<BoxRandomObjectSpawner>("BoxRandomObjectSpawner")
      .Field("template", &BoxRandomObjectSpawner::template_)
      .Field("numberOfObjects", &BoxRandomObjectSpawner::numberOfObjects)
      .Field("numberOfTrials", &BoxRandomObjectSpawner::numberOfTrials)
      .Operation("SpawnTemplatesRuntime", &BoxRandomObjectSpawner::SpawnTemplatesRuntime);
}

}  // namespace Core::HelperComponents

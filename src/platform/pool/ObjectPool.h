#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;
class Scene;
class Template;

// Reuses objects built from templates (balls, effects) instead of destroying and rebuilding
// them. The engine owns one (Engine::pool()), working on the engine's scene.
//
// Spawn hands out an active root object at the given placement: an idle one of that template
// when there is one (re-activated, so its enable hooks run again; its before-first-frame hook
// does not), else a new instance. Despawn deactivates the object (its disable hooks run, its
// routines stop, the tweens of its tree are killed without completing), makes it a root again
// and keeps it for the next Spawn. Objects are not reset otherwise: what the enable and disable
// hooks do not restore stays as the last user left it.
//
// Idle objects belong to the scene like any other: a scene load destroys them, and the pool
// simply finds their handles absent. Once every template's idle list has grown to its peak,
// spawning and despawning allocate nothing.
class ObjectPool {
 public:
  explicit ObjectPool(Scene& scene) : scene_(&scene) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  GameObject& Spawn(const Template& source, Vector3 position, Quaternion rotation);
  // An object the pool did not make is destroyed instead (with a warning); despawning an idle
  // object again does nothing.
  void Despawn(GameObject& object);

  // Builds `count` idle objects of a template ahead of time (no enable hooks run for them).
  void Prewarm(const Template& source, std::size_t count);
  // Idle objects of a template that are still alive.
  std::size_t IdleCount(const Template& source) const;
  // Destroys every idle object (at the frame's flush point).
  void Clear();

 private:
  struct Bin {
    const Template* source;
    std::vector<Ref<GameObject>> idle;
  };

  Bin& BinOf(const Template& source);
  GameObject& Create(const Template& source, Vector3 position, Quaternion rotation);

  Scene* scene_;
  std::vector<Bin> bins_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// The loaded scene: it owns every scene object (and through them every component), keeps the
// components in creation order for the frame loop, and carries out destruction.
//
// Destruction is two-step so that nothing ever calls into freed memory: DestroyImmediate runs
// the teardown hooks, detaches the object and marks it dead (every Ref reads absent at once),
// and parks its memory; the memory is released at the next flush point of the frame, when no
// hook of it can still be on the call stack. Destroy only marks; the flush point destroys.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active root object (or a child of `parent`, placed at the parent's origin).
  GameObject& CreateObject(std::string name = "", GameObject* parent = nullptr);

  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Carries out pending Destroy calls and releases the memory of dead objects.
  void FlushDestroyed();
  // Destroys every root object not marked to survive scene loads, at once.
  void DestroyAllExceptSurvivors();

  // Batch creation for loaders: while a batch is open, added components get no hooks; closing
  // it runs creation hooks for all of them in creation order, then enable hooks.
  void BeginBatch();
  void EndBatch();

  // First component of type T on an object active in the hierarchy, in creation order.
  template <class T>
  T* FindComponent() const;
  template <class T>
  std::vector<T*> FindComponents() const;
  GameObject* FindObject(std::string_view name) const;
  std::vector<GameObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  void SetIdentity(int buildIndex, std::string name);

  // Components in creation order; entries of destroyed components are null until the flush.
  const std::vector<Component*>& ComponentsInOrder() const { return components_; }
  // Runs `hook` on every component whose per-frame hooks are due, in creation order. Components
  // created during the pass are not visited (they have not had their first frame).
  template <class Hook>
  void ForEachRunning(Hook&& hook) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = components_[i];
      if (c && c->RunsFrameHooks()) hook(*c);
    }
  }
  // Before-first-frame hooks of every component enabled since the last call, in creation order;
  // repeats until components enabled by those hooks have started too.
  void RunPendingStarts();

 private:
  friend class GameObject;
  friend class Component;

  void Register(Component& component);
  void QueueStart(Component& component);
  void MarkSubtreeForDestroy(GameObject& object);
  void TearDown(GameObject& object);
  void Bury(GameObject& object);
  void ForgetComponentEntry(Component& component);
  void CompactComponentList();
  void ReleaseDeadMemory();
  std::uint64_t NextCreationIndex() { return nextCreationIndex_++; }
  // Reusable lists for hook passes, one per nesting level, cleared on acquire.
  std::vector<Ref<Component>>& AcquireScratch();
  void ReleaseScratch() { --scratchDepth_; }

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::size_t deadComponentEntries_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startingNow_;
  std::vector<Ref<GameObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<Ref<GameObject>> flushingObjects_;
  std::vector<Ref<Component>> flushingComponents_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<GameObject*> ownersWithDeadComponents_;
  std::deque<std::vector<Ref<Component>>> scratch_;  // deque: references stay valid as it grows
  std::size_t scratchDepth_ = 0;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  std::uint64_t nextCreationIndex_ = 1;
  int buildIndex_ = -1;
  std::string name_;
};

template <class T>
T* Scene::FindComponent() const {
  for (Component* c : components_)
    if (c && c->gameObject().ActiveInHierarchy() && c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents() const {
  std::vector<T*> found;
  for (Component* c : components_)
    if (c && c->gameObject().ActiveInHierarchy() && c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}

// Destroy at the frame's flush point, or at once; free functions so any code can call them.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine

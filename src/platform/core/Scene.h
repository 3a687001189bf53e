#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// The loaded scene: it owns every scene object (and through them every component), keeps the
// components in creation order for the frame loop, and carries out destruction.
//
// Lists per kind, so that nothing per frame walks the whole scene: one list per frame hook of
// the enabled components whose type overrides it, and, on request, an index per component
// type (Index<T>): every live T, or every enabled T, in creation order. The lists are kept on
// add, enable, disable and destroy; the type of a component is looked at once per type.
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

  // Which components of a type an index holds.
  enum class IndexOf : std::uint8_t {
    Live,     // from being added until destroyed
    Enabled,  // while enabled on an active object (IsActiveAndEnabled)
  };
  // The components of type T (T or derived) in creation order. The first call for a type walks
  // the scene once; after that the index is kept up to date. Members are T (static_cast them,
  // or use ForEachIndexed).
  template <class T>
  const ComponentList& Index(IndexOf which = IndexOf::Live) const;
  template <class T, class Visit>
  void ForEachIndexed(IndexOf which, Visit&& visit) const;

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
  // Runs a frame hook on every component whose type overrides it and whose per-frame hooks
  // are due, in creation order. Components created during the pass are not run (they have not
  // had their first frame); one enabled during the pass runs if it comes later in the order.
  void RunFrameHook(void (Component::*hook)());
  // Before-first-frame hooks of every component enabled since the last call, in creation order;
  // repeats until components enabled by those hooks have started too.
  void RunPendingStarts();

 private:
  friend class GameObject;
  friend class Component;

  // One index: the types it takes, and its members.
  struct TypeIndex {
    IndexOf which;
    bool (*takes)(const Component&);
    ComponentList members;
  };
  // What the scene knows of one dynamic component type: the indexes its components belong to.
  struct KindRecord {
    const std::type_info* type;
    std::vector<std::uint32_t> live, enabled;  // into indexes_
    std::size_t indexesSeen;                    // how many of indexes_ have looked at it
  };
  template <class T>
  static bool Takes(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) return true;
    else return dynamic_cast<const T*>(&c) != nullptr;
  }
  const ComponentList& IndexFor(const std::type_info& type, IndexOf which, bool (*takes)(const Component&)) const;
  std::uint32_t KindOf(const Component& component);
  void CatchUp(KindRecord& kind, const Component& sample) const;
  // Kept by the components' lifecycle steps (and registration and teardown).
  void ListEnabled(Component& component);
  void UnlistEnabled(const Component& component);
  void UnlistLive(const Component& component);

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
  ComponentList frameHookLists_[static_cast<std::size_t>(FrameHook::Count)];
  // Indexes are made by const look-ups too (FindComponent), hence mutable.
  mutable std::vector<std::unique_ptr<TypeIndex>> indexes_;
  mutable std::unordered_map<std::type_index, std::uint32_t> indexOf_[2];  // by IndexOf
  mutable std::vector<KindRecord> kinds_;
  std::unordered_map<std::type_index, std::uint32_t> kindOf_;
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
const ComponentList& Scene::Index(IndexOf which) const {
  static_assert(std::is_base_of_v<Component, T>, "scene indexes hold component types");
  return IndexFor(typeid(T), which, &Takes<T>);
}

template <class T, class Visit>
void Scene::ForEachIndexed(IndexOf which, Visit&& visit) const {
  for (const ComponentList::Entry& e : Index<T>(which).Entries()) {
    if (e.component) visit(*static_cast<T*>(e.component));
  }
}

template <class T>
T* Scene::FindComponent() const {
  for (const ComponentList::Entry& e : Index<T>().Entries())
    if (e.component && e.component->gameObject().ActiveInHierarchy()) return static_cast<T*>(e.component);
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents() const {
  std::vector<T*> found;
  ForEachIndexed<T>(IndexOf::Live, [&found](T& t) {
    if (t.gameObject().ActiveInHierarchy()) found.push_back(&t);
  });
  return found;
}

// Destroy at the frame's flush point, or at once; free functions so any code can call them.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine

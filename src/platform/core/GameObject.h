#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ComponentContactHooks.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;

// An entity of the scene graph: a name, a tag, an active flag, a transform and its components.
// The scene owns every scene object; the object owns its components (in the order they were
// added) and knows its children through its transform. Create objects with Scene::CreateObject.
class GameObject final : public EngineObject {
 public:
  GameObject(Scene& scene, std::string name, std::uint64_t creationIndex);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer, 0 to 31; the layer collision matrix decides which layers touch.
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    ++layerChanges_;
  }
  // How many SetLayer calls there have been, process-wide: the 2D physics looks at the layers of
  // its colliders again only when this moved.
  static std::uint64_t LayerChangeCount() { return layerChanges_; }

  // Own flag, and whether this object and all its ancestors are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs enable hooks (and first-time creation hooks) on activation, disable hooks on
  // deactivation, across this object and its descendants; deactivation stops their routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  std::uint64_t CreationIndex() const { return creationIndex_; }
  bool IsMarkedForDestroy() const { return markedForDestroy_; }

  // Keeps this object (its whole root tree) when another scene is loaded.
  void DontDestroyOnLoad();
  bool SurvivesSceneLoad() const;

  // Adds a component; its creation hook (and enable hook) run at once when the object is
  // active in the hierarchy, otherwise on its first activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds an already constructed component (for factories that make components by type name).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Whether a component here may override a 2D trigger or collision hook (it counts until its
  // destruction is flushed): the physics skips telling objects that would not hear it.
  bool Hears2DContacts() const { return heardContactHooks2D_ != 0; }
  // The 2D contact hooks some component here overrides, as a mask of ContactHookBit.
  ContactHookMask2D Heard2DContactHooks() const { return heardContactHooks2D_; }
  // How many times any object's set of heard 2D contact hooks changed, process-wide: the 2D
  // physics keeps what each collider's objects hear until this moves.
  static std::uint64_t ContactHookChangeCount() { return contactHookChanges_; }
  GameObject* ParentObject() const {
    return transform_.Parent() ? &transform_.Parent()->gameObject() : nullptr;
  }

 private:
  friend class Scene;
  friend class Transform;

  template <class T>
  static T* Match(Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const;

  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  // Recomputes activeInHierarchy for this subtree and runs the hooks that the change implies.
  void RefreshActiveInHierarchy();
  void UpdateSubtreeActivity(std::vector<Ref<Component>>& affected);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // Components here that override each 2D contact hook, and the hooks with a count above 0.
  void CountContactHooks2D(ContactHookMask2D hooks, int delta);
  std::uint32_t contactHookCounts2D_[static_cast<int>(ContactHook2D::Count)] = {};
  ContactHookMask2D heardContactHooks2D_ = 0;
  static inline std::uint64_t contactHookChanges_ = 0;
  std::uint64_t creationIndex_;
  std::size_t sceneSlot_ = 0;  // position in the scene's object list
  int layer_ = 0;
  static inline std::uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesSceneLoad_ = false;
  bool markedForDestroy_ = false;
};

}  // namespace engine

#include "platform/core/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
  auto owned = MakeComponent<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  Attach(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::Match(Component* c) {
  if (!c->IsAlive()) return nullptr;
  if constexpr (std::is_same_v<T, Component>) return c;
  else return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = Match<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* t = Match<T>(c.get())) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const Transform* child : transform_.Children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive);
  return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = Match<T>(c.get())) found.push_back(t);
  for (const Transform* child : transform_.Children())
    child->gameObject().CollectInChildren(found, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* o = this; o; o = o->ParentObject())
    if (includeInactive || o->activeInHierarchy_)
      if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine

#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t creationIndex)
    : scene_(&scene), name_(std::move(name)), transform_(*this), creationIndex_(creationIndex) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  CountContactHooks2D(c.contactHooks2D_, +1);
  components_.push_back(std::move(component));
  scene_->Register(c);
}

void GameObject::CountContactHooks2D(ContactHookMask2D hooks, int delta) {
  if (hooks == 0) return;
  const ContactHookMask2D before = heardContactHooks2D_;
  for (int hook = 0; hook < static_cast<int>(ContactHook2D::Count); ++hook) {
    if (!(hooks & ContactHookBit(static_cast<ContactHook2D>(hook)))) continue;
    contactHookCounts2D_[hook] = static_cast<std::uint32_t>(static_cast<int>(contactHookCounts2D_[hook]) + delta);
    if (contactHookCounts2D_[hook] > 0)
      heardContactHooks2D_ |= ContactHookBit(static_cast<ContactHook2D>(hook));
    else
      heardContactHooks2D_ &= static_cast<ContactHookMask2D>(~ContactHookBit(static_cast<ContactHook2D>(hook)));
  }
  if (heardContactHooks2D_ != before) ++contactHookChanges_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() { transform_.Root().gameObject().survivesSceneLoad_ = true; }

bool GameObject::SurvivesSceneLoad() const {
  const GameObject* root = this;
  while (root->ParentObject()) root = root->ParentObject();
  return root->survivesSceneLoad_;
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* parent = ParentObject();
  const bool nowActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (nowActive == activeInHierarchy_) return;
  // Flags first, hooks after: the hooks may re-parent, deactivate or destroy objects, so they
  // work from handles collected beforehand. The scratch list is the scene's (no allocation once
  // warm), one per nesting level because hooks may activate other objects.
  std::vector<Ref<Component>>& affected = scene_->AcquireScratch();
  UpdateSubtreeActivity(affected);
  if (scene_->batchDepth_ == 0) {
    for (auto& ref : affected) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->owner_->activeInHierarchy_) {
        c->RunCreate();
        if (ref) c->RunEnable();
      } else {
        // Routines first: a disable hook that activates the object again starts afresh, and
        // what its enable hook starts then must not be stopped here.
        c->StopAllRoutines();
        if (ref) c->RunDisable();
      }
    }
  }
  scene_->ReleaseScratch();
}

void GameObject::UpdateSubtreeActivity(std::vector<Ref<Component>>& affected) {
  const GameObject* parent = ParentObject();
  activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_);
  for (auto& c : components_)
    if (c->IsAlive()) affected.emplace_back(c.get());
  for (Transform* child : transform_.Children()) child->gameObject().UpdateSubtreeActivity(affected);
}

}  // namespace engine

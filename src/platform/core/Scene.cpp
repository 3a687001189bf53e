/*
 * Owns the scene's objects and drives the lives of their components. Register numbers a component,
 * enters it in the type indexes and runs its creation and enable hooks, unless an open batch
 * leaves them to EndBatch. Enabled components are listed per frame hook for RunFrameHook, and
 * starts wait in a queue for RunPendingStarts. Destruction has two steps: teardown runs the hooks
 * and takes things out of the lists, and ReleaseDeadMemory frees them later, so code still on the
 * call stack does not lose its object.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace engine {

namespace {
// Hooks may add components to a start list forever; past this many rounds in one call the
// rest waits for the next frame.
constexpr int kMaxStartRounds = 64;
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
  // Roots are enough, as TearDown goes down through the children. The list is a copy, and a root
  // already torn down by a hook is still in memory for the IsAlive check to skip.
  for (GameObject* root : RootObjects()) DestroyImmediate(*root);
  ReleaseDeadMemory();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name), NextCreationIndex());
  GameObject& object = *owned;
  object.sceneSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) object.transform().SetParent(&parent->transform(), false);
  return object;
}

void Scene::SetIdentity(int buildIndex, std::string name) {
  buildIndex_ = buildIndex;
  name_ = std::move(name);
}

void Scene::Register(Component& component) {
  component.creationIndex_ = NextCreationIndex();
  component.sceneIndex_ = components_.size();
  components_.push_back(&component);
  // Has to come before the loop: KindOf also brings the kind's index lists up to date with indexes
  // made since its last component.
  component.kind_ = KindOf(component);
  for (std::uint32_t index : kinds_[component.kind_].live)
    indexes_[index]->members.Insert(component, component.creationIndex_);
  if (batchDepth_ > 0) {
    batch_.push_back(&component);
    return;
  }
  if (!component.owner_->ActiveInHierarchy()) return;
  // The creation hook may destroy its own component; the handle then reads as absent and the
  // enable hook is left out.
  Ref<Component> alive(&component);
  component.RunCreate();
  if (alive) component.RunEnable();
}

std::uint32_t Scene::KindOf(const Component& component) {
  // typeid gives the most derived class, so components of one exact class share a record, and an
  // index's `takes` is asked once per class instead of once per component.
  const std::type_info& type = typeid(component);
  auto known = kindOf_.find(type);
  if (known == kindOf_.end()) {
    known = kindOf_.emplace(type, static_cast<std::uint32_t>(kinds_.size())).first;
    kinds_.push_back(KindRecord{&type, {}, {}, 0});
  }
  CatchUp(kinds_[known->second], component);
  return known->second;
}

// The indexes made since the kind was last looked at decide, from one of its components, whether
// they take it.
void Scene::CatchUp(KindRecord& kind, const Component& sample) const {
  for (; kind.indexesSeen < indexes_.size(); ++kind.indexesSeen) {
    const TypeIndex& index = *indexes_[kind.indexesSeen];
    if (index.takes(sample)) (index.which == IndexOf::Live ? kind.live : kind.enabled).push_back(kind.indexesSeen);
  }
}

// A new index takes in the components there are, once; kinds without a live component learn of
// it when their next component is added.
const ComponentList& Scene::IndexFor(const std::type_info& type, IndexOf which,
                                     bool (*takes)(const Component&)) const {
  auto& byType = indexOf_[static_cast<std::size_t>(which)];
  // The first call for a type fixes its `takes`. Later calls return the same list, which Register,
  // ListEnabled and the Unlist methods keep current.
  if (const auto known = byType.find(type); known != byType.end()) return indexes_[known->second]->members;
  const auto id = static_cast<std::uint32_t>(indexes_.size());
  // Each index has its own allocation, so a returned list stays where it is when more indexes are
  // added.
  indexes_.push_back(std::make_unique<TypeIndex>(TypeIndex{which, takes, {}}));
  byType.emplace(type, id);
  ComponentList& members = indexes_[id]->members;
  for (Component* c : components_) {
    if (!c || !c->IsAlive()) continue;
    KindRecord& kind = kinds_[c->kind_];
    CatchUp(kind, *c);
    const auto& joined = which == IndexOf::Live ? kind.live : kind.enabled;
    // CatchUp appends ids in rising order and this id is the highest, so a kind that takes the
    // index has it last: with id 5, a kind holding {1, 5} joins and one holding {1, 3} does not.
    const bool member = !joined.empty() && joined.back() == id;
    if (member && (which == IndexOf::Live || c->enabledState_)) members.Insert(*c, c->creationIndex_);
  }
  return members;
}

void Scene::ListEnabled(Component& component) {
  // Bit n of the mask stands for list n, so a mask of 0b101 puts the component in lists 0 and 2.
  for (std::size_t hook = 0; hook < std::size(frameHookLists_); ++hook)
    if (component.frameHooks_ & (1u << hook)) frameHookLists_[hook].Insert(component, component.creationIndex_);
  for (std::uint32_t index : kinds_[component.kind_].enabled)
    indexes_[index]->members.Insert(component, component.creationIndex_);
}

// Mirrors ListEnabled and needs the same hook mask, kind and creation index as at listing, or an
// entry would stay behind.
void Scene::UnlistEnabled(const Component& component) {
  for (std::size_t hook = 0; hook < std::size(frameHookLists_); ++hook)
    if (component.frameHooks_ & (1u << hook)) frameHookLists_[hook].Remove(component, component.creationIndex_);
  for (std::uint32_t index : kinds_[component.kind_].enabled)
    indexes_[index]->members.Remove(component, component.creationIndex_);
}

void Scene::UnlistLive(const Component& component) {
  for (std::uint32_t index : kinds_[component.kind_].live)
    indexes_[index]->members.Remove(component, component.creationIndex_);
}

void Scene::RunFrameHook(void (Component::*hook)()) {
  static constexpr std::pair<FrameHook, void (Component::*)()> kHooks[] = {
      {FrameHook::FixedStep, &Component::OnFixedStep},
      {FrameHook::Frame, &Component::OnFrame},
      {FrameHook::AfterFrame, &Component::OnAfterFrame},
  };
  for (const auto& [which, member] : kHooks) {
    if (member != hook) continue;
    frameHookLists_[static_cast<std::size_t>(which)].Pass([hook](Component& c) {
      // Asked right before the call, since an earlier hook in the same pass may have changed this
      // component's state.
      if (c.RunsFrameHooks()) (c.*hook)();
    });
    return;
  }
}

void Scene::QueueStart(Component& component) {
  if (component.queuedForStart_) return;
  component.queuedForStart_ = true;
  pendingStarts_.emplace_back(&component);
}

void Scene::RunPendingStarts() {
  // A start hook may queue further starts. They collect in the list just swapped out and run in
  // the next round of this same call.
  for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
    startingNow_.swap(pendingStarts_);
    std::sort(startingNow_.begin(), startingNow_.end(), [](const auto& a, const auto& b) {
      const Component* ca = a.Get();
      const Component* cb = b.Get();
      // Live components start in creation order. Dead ones count as 0, so they gather at the front
      // and are skipped below.
      return (ca ? ca->creationIndex_ : 0) < (cb ? cb->creationIndex_ : 0);
    });
    for (const Ref<Component>& ref : startingNow_) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared even if the start is then not run, so a component that was disabled before its
      // turn can be queued again.
      c->queuedForStart_ = false;
      if (c->enabledState_ && !c->started_ && !c->markedForDestroy_) c->RunStart();
    }
    startingNow_.clear();
  }
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  // Batches nest: at depth 2 the first call only lowers the depth to 1 and the second runs the
  // hooks. A call without an open batch does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Ref<Component>> created;
  created.reserve(batch_.size());
  // The batch moves to local handles before any hook runs, because a hook may destroy a listed
  // component or open a batch of its own.
  for (Component* c : batch_) created.emplace_back(c);
  batch_.clear();
  // Creation hooks go through the whole batch before the first enable hook, so an enable hook
  // finds the other active members created. Activity is checked again in each pass, as hooks can
  // change it.
  for (const auto& ref : created)
    if (Component* c = ref.Get(); c && c->owner_->ActiveInHierarchy()) c->RunCreate();
  for (const auto& ref : created)
    if (Component* c = ref.Get(); c && c->owner_->ActiveInHierarchy()) c->RunEnable();
}

std::vector<Ref<Component>>& Scene::AcquireScratch() {
  // A nested call finds the depth raised and gets a different list; lists from earlier uses are
  // taken again with their capacity.
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  auto& list = scratch_[scratchDepth_++];
  list.clear();
  return list;
}

void Scene::MarkSubtreeForDestroy(GameObject& object) {
  object.markedForDestroy_ = true;
  for (auto& c : object.components_) c->markedForDestroy_ = true;
  for (Transform* child : object.transform().Children())
    MarkSubtreeForDestroy(child->gameObject());
}

void Scene::Destroy(GameObject& object) {
  if (!object.IsAlive() || object.markedForDestroy_) return;
  // With the whole subtree marked, a later Destroy on a child or a component in it returns early,
  // and only the top object is queued.
  MarkSubtreeForDestroy(object);
  pendingObjectDestroys_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (!component.IsAlive() || component.markedForDestroy_) return;
  component.markedForDestroy_ = true;
  pendingComponentDestroys_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
  if (!object.IsAlive()) return;
  TearDown(object);
}

void Scene::DestroyImmediate(Component& component) {
  if (!component.IsAlive()) return;
  component.markedForDestroy_ = true;
  component.RunDestroy();
  ForgetComponentEntry(component);
  GameObject* owner = component.owner_;
  // The dead component stays in its owner's list until ReleaseDeadMemory. The owner is noted once,
  // however many of its components die.
  if (std::find(ownersWithDeadComponents_.begin(), ownersWithDeadComponents_.end(), owner) ==
      ownersWithDeadComponents_.end())
    ownersWithDeadComponents_.push_back(owner);
}

void Scene::TearDown(GameObject& object) {
  // Order of teardown: this object's components, then each child's subtree, and the object itself
  // last.
  MarkSubtreeForDestroy(object);
  Ref<GameObject> self(&object);
  // Handles, because teardown hooks may destroy other parts of the tree themselves.
  std::vector<Ref<Component>> components;
  components.reserve(object.components_.size());
  for (auto& c : object.components_) components.emplace_back(c.get());
  for (auto& ref : components)
    if (Component* c = ref.Get()) {
      c->RunDestroy();
      ForgetComponentEntry(*c);
    }
  // One of the hooks may have torn down this very object, which leaves nothing to do here.
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  // Gathered only after the hooks above, which may have added, moved or destroyed children.
  for (Transform* child : object.transform().Children()) children.emplace_back(&child->gameObject());
  for (auto& child : children)
    if (child) TearDown(*child);
  if (self) Bury(object);
}

void Scene::Bury(GameObject& object) {
  object.transform().DetachFromParent();
  object.MarkDead();
  const std::size_t slot = object.sceneSlot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  // The last object fills the gap, so removal takes constant time: burying B in {A, B, C, D} gives
  // {A, D, C}, and D's slot becomes 1. The list is therefore not in creation order, and lookups
  // that need that order compare creation indexes.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->sceneSlot_ = slot;
  }
  objects_.pop_back();
  deadObjects_.push_back(std::move(owned));
}

void Scene::ForgetComponentEntry(Component& component) {
  UnlistLive(component);
  // The entry is set to null instead of erased, so the other components' indexes stay right until
  // compaction. A second call finds no match and does not count the entry twice.
  if (component.sceneIndex_ < components_.size() && components_[component.sceneIndex_] == &component) {
    components_[component.sceneIndex_] = nullptr;
    ++deadComponentEntries_;
  }
}

void Scene::FlushDestroyed() {
  // Destroy hooks may queue more destruction, so this repeats until both queues are empty. Objects
  // go first; a queued component that died with its object then reads as absent.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    flushingObjects_.swap(pendingObjectDestroys_);
    for (auto& ref : flushingObjects_)
      if (GameObject* o = ref.Get()) DestroyImmediate(*o);
    flushingObjects_.clear();
    flushingComponents_.swap(pendingComponentDestroys_);
    for (auto& ref : flushingComponents_)
      if (Component* c = ref.Get()) DestroyImmediate(*c);
    flushingComponents_.clear();
  }
  ReleaseDeadMemory();
}

void Scene::ReleaseDeadMemory() {
  if (deadComponentEntries_ > 0) CompactComponentList();
  // Has to run before the dead objects are freed, since an owner noted here may be one of them and
  // its IsAlive is still read.
  for (GameObject* owner : ownersWithDeadComponents_) {
    if (!owner->IsAlive()) continue;  // released whole with the object below
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const auto& c) {
                 if (c->IsAlive()) return false;
                 // remove_if tests each element exactly once, so a dead component's hooks are
                 // subtracted once, just as it is released.
                 owner->CountContactHooks2D(c->contactHooks2D_, -1);
                 return true;
               }),
               list.end());
  }
  ownersWithDeadComponents_.clear();
  // Destroying objects here may not run hooks (they ran at teardown), so this cannot recurse.
  deadObjects_.clear();
}

void Scene::CompactComponentList() {
  std::size_t kept = 0;
  // Closes the gaps in place and keeps the order: {A, null, C} becomes {A, C}, and C's index drops
  // from 2 to 1. Writing never overtakes reading, because `kept` is at most the position being
  // read.
  for (Component* c : components_) {
    if (!c) continue;
    c->sceneIndex_ = kept;
    components_[kept++] = c;
  }
  components_.resize(kept);
  deadComponentEntries_ = 0;
}

void Scene::DestroyAllExceptSurvivors() {
  for (GameObject* root : RootObjects())
    if (!root->SurvivesSceneLoad()) DestroyImmediate(*root);
  // Also carries out destruction queued earlier, on survivors too, and frees the memory before
  // returning.
  FlushDestroyed();
}

GameObject* Scene::FindObject(std::string_view name) const {
  GameObject* best = nullptr;
  // Among active objects of the same name the one created first wins; the result is null when none
  // matches.
  for (const auto& o : objects_)
    if (o->ActiveInHierarchy() && o->Name() == name &&
        (!best || o->CreationIndex() < best->CreationIndex()))
      best = o.get();
  return best;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->ParentObject()) roots.push_back(o.get());
  std::sort(roots.begin(), roots.end(),
            [](const GameObject* a, const GameObject* b) { return a->CreationIndex() < b->CreationIndex(); });
  return roots;
}

// Here and in the three functions below, the target itself supplies the scene, and null is
// ignored.
void Destroy(GameObject* object) {
  if (object) object->scene().Destroy(*object);
}
void Destroy(Component* component) {
  if (component) component->scene().Destroy(*component);
}
void DestroyImmediate(GameObject* object) {
  if (object) object->scene().DestroyImmediate(*object);
}
void DestroyImmediate(Component* component) {
  if (component) component->scene().DestroyImmediate(*component);
}

}  // namespace engine

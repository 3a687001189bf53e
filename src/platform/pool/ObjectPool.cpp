#include "platform/pool/ObjectPool.h"

#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/pool/PooledObject.h"
#include "platform/tween/TweenRunner.h"

namespace engine {

ObjectPool::Bin& ObjectPool::BinOf(const Template& source) {
  for (Bin& bin : bins_)
    if (bin.source == &source) return bin;
  return bins_.emplace_back(Bin{&source, {}});
}

GameObject& ObjectPool::Create(const Template& source, Vector3 position, Quaternion rotation) {
  GameObject& object = source.Instantiate(*scene_, position, rotation);
  object.AddComponent<PooledObject>(*this, source);
  return object;
}

GameObject& ObjectPool::Spawn(const Template& source, Vector3 position, Quaternion rotation) {
  Bin& bin = BinOf(source);
  while (!bin.idle.empty()) {
    GameObject* object = bin.idle.back().Get();
    bin.idle.pop_back();
    if (!object || object->IsMarkedForDestroy()) continue;  // taken by a scene load or a Destroy
    object->GetComponent<PooledObject>()->idle_ = false;
    object->transform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return *object;
  }
  GameObject& object = Create(source, position, rotation);
  object.SetActive(true);  // the template's root may be authored inactive
  return object;
}

void ObjectPool::Despawn(GameObject& object) {
  if (!object.IsAlive() || object.IsMarkedForDestroy()) return;
  PooledObject* mark = object.GetComponent<PooledObject>();
  if (!mark || mark->pool_ != this) {
    Log::Warning("'" + object.Name() + "' was not spawned by the pool; it is destroyed instead");
    scene_->Destroy(object);
    return;
  }
  if (mark->idle_) return;
  mark->idle_ = true;
  // Its tweens end with this use: left running they would move the idle object and, once it is
  // spawned again, carry on (and complete) on its next use.
  if (TweenRunner* tweens = TweenRunner::Current()) tweens->KillTree(object);
  object.SetActive(false);
  if (object.transform().Parent()) object.transform().SetParent(nullptr, true);
  BinOf(*mark->source_).idle.emplace_back(&object);
}

void ObjectPool::Prewarm(const Template& source, std::size_t count) {
  Bin& bin = BinOf(source);
  bin.idle.reserve(bin.idle.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    // Deactivated inside the batch, so that no hook runs before the object is first spawned.
    scene_->BeginBatch();
    GameObject& object = Create(source, {}, {});
    object.SetActive(false);
    scene_->EndBatch();
    object.GetComponent<PooledObject>()->idle_ = true;
    bin.idle.emplace_back(&object);
  }
}

std::size_t ObjectPool::IdleCount(const Template& source) const {
  std::size_t count = 0;
  for (const Bin& bin : bins_)
    if (bin.source == &source)
      for (const Ref<GameObject>& ref : bin.idle)
        if (ref && !ref->IsMarkedForDestroy()) ++count;
  return count;
}

void ObjectPool::Clear() {
  for (Bin& bin : bins_) {
    for (const Ref<GameObject>& ref : bin.idle)
      if (GameObject* object = ref.Get()) scene_->Destroy(*object);
    bin.idle.clear();
  }
}

}  // namespace engine

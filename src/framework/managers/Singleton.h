#pragma once

#include <string>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

// One-instance component base. Each subclass T derives from Singleton<T> and so gets its own
// registration: the first T created registers itself, later duplicates destroy their own
// component (their scene object and its other components stay). The registration is a handle,
// so a destroyed instance reads as absent and is searched for or created again.
template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance; when there is none, the loaded scene is searched for an active
  // T (the first in creation order) and that one is registered. Absent when there is none.
  static engine::Ref<T> Instance() {
    if (!_instance) {
      if (engine::Engine* engine = engine::Engine::Current())
        _instance = engine->scene().template FindComponent<T>();
    }
    return _instance;
  }

  // The registered instance, absent when there is none; never searches the scene and says
  // nothing, for callers on hot paths where a scene may simply not have one.
  static engine::Ref<T> Registered() { return _instance; }

  // The registered instance, with a warning when there is none; never searches the scene.
  static engine::Ref<T> Request() {
    if (!_instance)
      engine::Log::Warning("There is no instance of " + std::string(engine::TypeName<T>()) +
                           " in the scene");
    return _instance;
  }

  // The registered instance, or a new one on a new, unnamed scene object.
  static engine::Ref<T> ForceRequest() {
    if (!_instance) {
      engine::Engine* engine = engine::Engine::Current();
      if (!engine) {
        engine::Log::Error("ForceRequest needs a running engine to create " +
                           std::string(engine::TypeName<T>()));
        return {};
      }
      // Adding the component runs its creation step, which registers it.
      T* created = engine->scene().CreateObject().template AddComponent<T>();
      if (!_instance) _instance = created;
    }
    return _instance;
  }

  // The creation step; a subclass that extends it calls this first.
  void OnCreate() override {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "declare T as deriving from Singleton<T>");
    T* self = static_cast<T*>(this);
    if (!_instance) {
      _instance = self;
    } else if (_instance.Get() != self) {
      engine::Destroy(this);
    }
  }

 protected:
  Singleton() = default;

 private:
  static inline engine::Ref<T> _instance;
};

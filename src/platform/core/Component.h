#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/ComponentContactHooks.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"

namespace engine {

class Collider2D;
class Collision2D;
class Collider3D;
class Collision3D;
class GameObject;
class Routine;
class Scene;
class Transform;

// The hooks the frame loop walks every frame (or every fixed step). The scene keeps one list per
// hook of the enabled components whose type overrides it, so a component without them costs
// nothing per frame.
enum class FrameHook : std::uint8_t { FixedStep, Frame, AfterFrame, Count };
using FrameHookMask = std::uint8_t;
constexpr FrameHookMask FrameHookBit(FrameHook hook) { return static_cast<FrameHookMask>(1u << static_cast<unsigned>(hook)); }
constexpr FrameHookMask kAllFrameHooks = (1u << static_cast<unsigned>(FrameHook::Count)) - 1;

// A behaviour attached to a scene object. The scene object owns it; everyone else holds a
// Ref. The engine calls the hooks below at fixed moments (see Engine.h for the frame order);
// inactive objects and disabled components get no per-frame hooks, and a component marked
// for destruction gets none but its teardown (disable, destroy).
class Component : public EngineObject {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and its enable hook has run.
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool IsMarkedForDestroy() const { return markedForDestroy_; }
  std::uint64_t CreationIndex() const { return creationIndex_; }

  // Convenience look-ups on the owning object.
  template <class T>
  T* GetComponent() const;

  // Starts a stepped routine owned by this component: it runs at once up to its first wait,
  // and ends when it returns, when it is stopped, when this component is destroyed, or when
  // this component's object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Moments of a component's life, in the order the engine calls them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnBeforeFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter3D(Collider3D& /*other*/) {}
  virtual void OnTriggerExit3D(Collider3D& /*other*/) {}
  virtual void OnCollisionEnter3D(Collision3D& /*collision*/) {}
  virtual void OnCollisionExit3D(Collision3D& /*collision*/) {}

  ~Component() override = default;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class RoutineScheduler;

  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  // True when the engine should run this component's per-frame hooks now.
  bool RunsFrameHooks() const { return enabledState_ && started_ && !markedForDestroy_; }

  // Lifecycle steps; each runs its hook at most once per state change.
  void RunCreate();
  void RunEnable();
  void RunDisable();
  void RunStart();
  void RunDestroy();

  GameObject* owner_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  std::size_t sceneIndex_ = 0;  // position in the scene's creation-ordered list
  std::uint32_t liveRoutines_ = 0;
  std::uint32_t kind_ = 0;  // the scene's record of this component's dynamic type (its indexes)
  // The frame hooks its type overrides; a component made without MakeComponent is walked for
  // all of them (correct, only slower).
  FrameHookMask frameHooks_ = kAllFrameHooks;
  // The 2D trigger and collision hooks its type overrides (all of them, the safe side, unless
  // made by MakeComponent).
  ContactHookMask2D contactHooks2D_ = kAllContactHooks2D;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;  // in the scene's start list, so it is queued once
  bool markedForDestroy_ = false;
};

// The frame hooks that T overrides, read from its type: &T::OnFrame names Component's own hook
// unless T or a base between them declares one (an inaccessible one counts as declared).
template <class T>
constexpr FrameHookMask FrameHooksOf() {
  using Hook = void (Component::*)();
  FrameHookMask mask = 0;
  if constexpr (!requires { { &T::OnFixedStep } -> std::same_as<Hook>; }) mask |= FrameHookBit(FrameHook::FixedStep);
  if constexpr (!requires { { &T::OnFrame } -> std::same_as<Hook>; }) mask |= FrameHookBit(FrameHook::Frame);
  if constexpr (!requires { { &T::OnAfterFrame } -> std::same_as<Hook>; }) mask |= FrameHookBit(FrameHook::AfterFrame);
  return mask;
}

// The 2D trigger and collision hooks T overrides, read as FrameHooksOf reads them.
template <class T>
constexpr ContactHookMask2D ContactHooks2DOf() {
  using TriggerHook = void (Component::*)(Collider2D&);
  using CollisionHook = void (Component::*)(Collision2D&);
  ContactHookMask2D mask = 0;
  if constexpr (!requires { { &T::OnTriggerEnter2D } -> std::same_as<TriggerHook>; }) mask |= ContactHookBit(ContactHook2D::TriggerEnter);
  if constexpr (!requires { { &T::OnTriggerExit2D } -> std::same_as<TriggerHook>; }) mask |= ContactHookBit(ContactHook2D::TriggerExit);
  if constexpr (!requires { { &T::OnCollisionEnter2D } -> std::same_as<CollisionHook>; }) mask |= ContactHookBit(ContactHook2D::CollisionEnter);
  if constexpr (!requires { { &T::OnCollisionExit2D } -> std::same_as<CollisionHook>; }) mask |= ContactHookBit(ContactHook2D::CollisionExit);
  return mask;
}

// Makes a component that the frame loop walks only for the hooks its type overrides.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "MakeComponent<T> needs a Component type");
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  static_cast<Component&>(*made).frameHooks_ = FrameHooksOf<T>();
  static_cast<Component&>(*made).contactHooks2D_ = ContactHooks2DOf<T>();
  return made;
}

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
inline Transform& Component::transform() const { return owner_->transform(); }
inline Scene& Component::scene() const { return owner_->scene(); }

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace engine

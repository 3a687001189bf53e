#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/core/EngineObject.h"

namespace engine {

// A handle to a scene object or component that knows whether its target is still alive.
// A destroyed target reads as absent: `if (!ref)` is true and Get() returns nullptr, so no one
// ever calls into a dead object through a Ref. Copying is cheap (two integers).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads naturally as nullptr
  Ref(T* target) {        // NOLINT: taking a handle to a live object is always safe
    if (target && target->IsAlive()) {
      const EngineObject* base = target;
      slot_ = base->slot_;
      generation_ = EngineObject::Slots()[slot_].generation;
    }
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const {
    // Checked here rather than on the class so that a Ref to a declared-only type can be a member.
    static_assert(std::is_base_of_v<EngineObject, T>,
                  "Ref<T> only points at scene objects and components");
    if (slot_ == kNoSlot) return nullptr;
    const auto& slot = EngineObject::Slots()[slot_];
    if (slot.generation != generation_) return nullptr;
    return static_cast<T*>(slot.object);
  }

  // Asks for the memory Get() reads, ahead of a pass that will look many handles up.
  void Prefetch() const {
    if (slot_ != kNoSlot) __builtin_prefetch(EngineObject::Slots().data() + slot_);
  }

  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // Two handles are equal when they were taken from the same object (alive or not).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return slot_ == other.slot_ && generation_ == other.generation_;
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  std::size_t Hash() const { return (std::size_t{slot_} << 32) ^ generation_; }

 private:
  template <class U>
  friend class Ref;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t slot_ = kNoSlot;
  std::uint32_t generation_ = 0;
};

// Looks at the live target as another type; absent when dead or not of that type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const { return ref.Hash(); }
};

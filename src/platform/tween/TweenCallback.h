#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable stored inside the tween record itself, never on the heap, so that
// starting a tween with a completion, getter or setter allocates nothing. Whatever it holds
// must fit kCapacity bytes: a lambda capturing up to four pointers (or a `this` and a couple of
// handles) does; a larger capture is refused at compile time rather than allocating in play.
// Keep captured strings and containers out of tween callbacks.
template <class Signature>
class TweenCallback;

template <class R, class... Args>
class TweenCallback<R(Args...)> {
 public:
  // Four 64-bit words on every target: a handle holds a 64-bit count beside its pointer, so a
  // 32-bit build (the browser's) needs the same room as a 64-bit one.
  static constexpr std::size_t kCapacity = 4 * sizeof(std::uint64_t);

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}  // NOLINT: "no callback" reads naturally as nullptr

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  TweenCallback(F&& callable) {  // NOLINT: any fitting callable converts
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= kCapacity,
                  "A tween callback may capture at most 4 pointers' worth of data");
    static_assert(alignof(Stored) <= alignof(std::max_align_t),
                  "A tween callback's capture is over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<Stored>,
                  "A tween callback's capture must move without throwing");
    if (IsEmptyCallable(callable)) return;
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
    call_ = [](void* stored, Args... args) -> R {
      return (*static_cast<Stored*>(stored))(std::forward<Args>(args)...);
    };
    relocate_ = [](void* from, void* to) {
      Stored* source = static_cast<Stored*>(from);
      if (to) ::new (to) Stored(std::move(*source));
      source->~Stored();
    };
  }

  TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
  TweenCallback& operator=(TweenCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) { return call_(storage_, std::forward<Args>(args)...); }

  void Reset() {
    if (relocate_) relocate_(storage_, nullptr);
    call_ = nullptr;
    relocate_ = nullptr;
  }

 private:
  template <class F>
  static bool IsEmptyCallable(const F& callable) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
      return callable == nullptr;
    } else if constexpr (requires { typename F::result_type; }) {
      if constexpr (std::is_same_v<F, std::function<typename F::result_type(Args...)>>)
        return !callable;
    }
    return false;
  }

  void TakeFrom(TweenCallback& other) {
    if (!other.call_) return;
    other.relocate_(other.storage_, storage_);
    call_ = std::exchange(other.call_, nullptr);
    relocate_ = std::exchange(other.relocate_, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[kCapacity];
  R (*call_)(void*, Args...) = nullptr;
  void (*relocate_)(void*, void*) = nullptr;  // moves to `to` (when given), then destroys
};

}  // namespace engine

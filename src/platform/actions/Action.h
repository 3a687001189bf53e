#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// A typed multicast callback list with no argument (Action<>) or one (Action<T>).
//
// Raise calls the handlers that were subscribed when it began, in subscription order: a
// handler added during a raise first runs at the next raise, one removed during a raise still
// runs in the raise that was under way (and in no later one). A handler bound to a component
// is identified by (component, member function): Remove takes away what Add put in, one copy
// at a time; a handler whose component has been destroyed is never called and is dropped.
// Raising allocates nothing; raises may nest.
template <class... Args>
class Action {
  static_assert(sizeof...(Args) <= 1, "an action carries no argument or one");

 public:
  using Callback = std::function<void(Args...)>;
  // Names a free handler added with Add(Callback), so that it can be removed.
  struct Token {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };

  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  template <class C>
  void Add(C* component, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<Component, C>, "member handlers belong to components");
    Handler h;
    h.owner = component;
    h.hasOwner = true;
    h.target = component;
    h.invoke = &InvokeMember<C>;
    StoreMethod(h, method);
    Push(std::move(h));
  }

  template <class C>
  bool Remove(C* component, void (C::*method)(Args...)) {
    Handler probe;
    probe.invoke = &InvokeMember<C>;
    probe.target = component;
    StoreMethod(probe, method);
    for (Handler& h : handlers_)
      if (h.removedAt == kNever && h.invoke == probe.invoke && h.target == probe.target &&
          std::memcmp(h.method, probe.method, sizeof h.method) == 0) {
        MarkRemoved(h);
        return true;
      }
    return false;
  }

  // A handler with no component; it lives until removed (or until the action dies).
  Token Add(Callback callback) { return AddCallback(nullptr, std::move(callback)); }
  // A handler with no member function of its own that ends with `owner`.
  Token Add(Component* owner, Callback callback) { return AddCallback(owner, std::move(callback)); }
  bool Remove(Token token) {
    for (Handler& h : handlers_)
      if (h.removedAt == kNever && token.id != 0 && h.token == token.id) {
        MarkRemoved(h);
        return true;
      }
    return false;
  }
  void RemoveAll() {
    for (Handler& h : handlers_)
      if (h.removedAt == kNever) MarkRemoved(h);
  }

  void Raise(Args... args) {
    const std::uint64_t epoch = epoch_;
    ++raiseDepth_;
    // By index: handlers added meanwhile are appended (and skipped by their epoch).
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      const Handler& h = handlers_[i];
      if (h.addedAt > epoch || h.removedAt <= epoch) continue;
      if (h.hasOwner && !h.owner) {
        needsCompact_ = true;
        continue;
      }
      // The entry may move if a handler subscribes more; call through a copy of its parts.
      Call call{h.invoke, h.target, h.callback.get(), {}};
      std::memcpy(call.method, h.method, sizeof call.method);
      call.invoke(call.target, call.method, call.callback, args...);
    }
    if (--raiseDepth_ == 0 && needsCompact_) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  // Live handlers (subscribed, not removed, owner alive).
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Handler& h : handlers_)
      if (h.removedAt == kNever && (!h.hasOwner || h.owner)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
  static constexpr std::size_t kMethodBytes = 16;
  using Invoker = void (*)(void* target, const unsigned char* method, Callback* callback, Args...);

  struct Handler {
    Ref<Component> owner;
    bool hasOwner = false;
    void* target = nullptr;
    Invoker invoke = nullptr;
    unsigned char method[kMethodBytes] = {};
    std::unique_ptr<Callback> callback;
    std::uint64_t token = 0;
    std::uint64_t addedAt = 0;
    std::uint64_t removedAt = kNever;
  };
  struct Call {
    Invoker invoke;
    void* target;
    Callback* callback;
    unsigned char method[kMethodBytes];
  };

  template <class C>
  static void StoreMethod(Handler& h, void (C::*method)(Args...)) {
    using Method = void (C::*)(Args...);
    static_assert(sizeof(Method) <= kMethodBytes, "member function pointer too large");
    std::memcpy(h.method, &method, sizeof(Method));
  }
  template <class C>
  static void InvokeMember(void* target, const unsigned char* bytes, Callback*, Args... args) {
    using Method = void (C::*)(Args...);
    Method method;
    std::memcpy(&method, bytes, sizeof(Method));
    (static_cast<C*>(target)->*method)(args...);
  }
  static void InvokeCallback(void*, const unsigned char*, Callback* callback, Args... args) {
    (*callback)(args...);
  }

  Token AddCallback(Component* owner, Callback callback) {
    Handler h;
    h.owner = owner;
    h.hasOwner = owner != nullptr;
    h.callback = std::make_unique<Callback>(std::move(callback));
    h.invoke = &InvokeCallback;
    h.token = ++lastToken_;
    const Token token{h.token};
    Push(std::move(h));
    return token;
  }
  void Push(Handler&& h) {
    h.addedAt = ++epoch_;
    if (raiseDepth_ == 0) Compact();
    handlers_.push_back(std::move(h));
  }
  void MarkRemoved(Handler& h) {
    h.removedAt = ++epoch_;
    needsCompact_ = true;
    if (raiseDepth_ == 0) Compact();
  }
  // Drops removed handlers and those of destroyed components; only between raises, so that
  // no raise under way sees its list shift.
  void Compact() {
    std::erase_if(handlers_, [](const Handler& h) {
      return h.removedAt != kNever || (h.hasOwner && !h.owner);
    });
    needsCompact_ = false;
  }

  std::vector<Handler> handlers_;
  std::uint64_t epoch_ = 0;
  std::uint64_t lastToken_ = 0;
  int raiseDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/actions/ListenerArgument.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"

namespace engine {

// An editor-bindable callback list, invoked with no argument or one (int, float, bool, string
// or scene object). It holds two kinds of entries:
//  - authored entries, read from a scene or template file: a target object, a component type
//    and an operation on it, with an optional constant argument. The loader resolves each into
//    a call; the call is skipped once the target object is gone.
//  - entries added in code with AddListener.
// Invoke calls the authored entries in their order, then the code entries in the order they
// were added; entries added during an invoke first run at the next one. A list is never invoked
// from inside its own invoke: that nested invoke is skipped, with one error for the list.
// The entries live apart from the list object, and an invoke holds on to them: a call may move
// the list (it is an element of an array that grows) or destroy it, and the invoke under way
// still finishes on the entries it began with.
template <class... Args>
class ListenerList {
  static_assert(sizeof...(Args) <= 1, "a listener list passes no argument or one");

 public:
  using Callback = std::function<void(Args...)>;

  struct AuthoredEntry {
    Ref<GameObject> target;
    std::string componentType;
    std::string operation;
    ListenerArgument argument;
    Callback call;  // resolved by the loader; empty when the binding could not be resolved
  };
  struct ListenerId {
    std::uint64_t id = 0;
  };

  ListenerList() = default;
  ListenerList(ListenerList&&) noexcept = default;
  ListenerList& operator=(ListenerList&&) noexcept = default;
  // A copy is a list of its own with the same entries (plain records that hold lists are copied).
  ListenerList(const ListenerList& other)
      : state_(other.state_ ? std::make_shared<State>(Copied(*other.state_)) : nullptr) {}
  ListenerList& operator=(const ListenerList& other) {
    if (this != &other) state_ = ListenerList(other).state_;
    return *this;
  }

  ListenerId AddListener(Callback callback) {
    State& state = Own();
    state.runtime.push_back({++state.lastId, std::make_unique<Callback>(std::move(callback)), true});
    return {state.lastId};
  }
  void RemoveListener(ListenerId listener) {
    if (!state_) return;
    for (auto& entry : state_->runtime)
      if (entry.id == listener.id) entry.live = false;
    CompactIfIdle(*state_);
  }
  // Removes the entries added in code; authored entries stay, as they were authored.
  void RemoveAllListeners() {
    if (!state_) return;
    for (auto& entry : state_->runtime) entry.live = false;
    CompactIfIdle(*state_);
  }

  void AddAuthored(AuthoredEntry entry) { Own().authored.push_back(std::move(entry)); }
  const std::vector<AuthoredEntry>& Authored() const {
    static const std::vector<AuthoredEntry> kNone;
    return state_ ? state_->authored : kNone;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    if (state_)
      for (const auto& entry : state_->runtime) n += entry.live ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) { InvokeWhile(nullptr, args...); }
  // Invoke for a list that belongs to `invoker` (a component's field): a call that destroys the
  // invoker ends the invoke, so nothing further runs on behalf of a destroyed component. (A
  // scene-object argument that a call destroys ends any invoke, this one or the plain one.)
  void InvokeFor(const Ref<Component>& invoker, Args... args) { InvokeWhile(&invoker, args...); }

 private:
  struct RuntimeEntry {
    std::uint64_t id;
    std::unique_ptr<Callback> callback;
    bool live;
  };
  struct State {
    std::vector<AuthoredEntry> authored;
    std::vector<RuntimeEntry> runtime;
    std::uint64_t lastId = 0;
    int invokeDepth = 0;
    int running = -1;  // the authored entry being called, -1 while the code entries run
    bool loopReported = false;
  };

  static State Copied(const State& from) {
    State copy;
    copy.authored = from.authored;
    for (const RuntimeEntry& entry : from.runtime)
      if (entry.live) copy.runtime.push_back({entry.id, std::make_unique<Callback>(*entry.callback), true});
    copy.lastId = from.lastId;
    return copy;
  }

  State& Own() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
  }

  void InvokeWhile(const Ref<Component>* invoker, Args... args) {
    if (!state_) return;
    // Held for the whole invoke: the calls may move or destroy this list object.
    const std::shared_ptr<State> held = state_;
    State& state = *held;
    // Authored entries can call back into their own list (a button whose click clicks itself,
    // two lists that call each other); that would recurse without end, so a list never runs
    // inside its own invoke.
    if (state.invokeDepth > 0) return ReportLoop(state, invoker);
    // A scene object handed to the listeners is watched too: once a call destroys it, the rest
    // would be handed a dangling object, so the invoke ends there.
    const Ref<GameObject> argument = ArgumentObject(args...);
    const auto alive = [invoker, &argument, watched = argument.Get() != nullptr] {
      return (!invoker || *invoker) && (!watched || argument);
    };
    ++state.invokeDepth;
    const std::size_t authoredCount = state.authored.size();
    for (std::size_t i = 0; i < authoredCount && alive(); ++i) {
      // A copy: the call may add entries and move the list.
      if (state.authored[i].call && state.authored[i].target) {
        state.running = static_cast<int>(i);
        Callback call = state.authored[i].call;
        call(args...);
      }
    }
    state.running = -1;
    const std::size_t runtimeCount = state.runtime.size();
    for (std::size_t i = 0; i < runtimeCount && alive(); ++i)
      if (state.runtime[i].live) {
        Callback* callback = state.runtime[i].callback.get();  // stays put if the list grows
        (*callback)(args...);
      }
    --state.invokeDepth;
    CompactIfIdle(state);
  }

  static Ref<GameObject> ArgumentObject() { return {}; }
  template <class Arg>
  static Ref<GameObject> ArgumentObject(const Arg& arg) {
    if constexpr (std::is_convertible_v<Arg, GameObject*>)
      return Ref<GameObject>(static_cast<GameObject*>(arg));
    else
      return {};
  }

  // Once per list: the loop repeats with every outer invoke, and one error tells it all.
  static void ReportLoop(State& state, const Ref<Component>* invoker) {
    if (state.loopReported) return;
    state.loopReported = true;
    const Component* owner = invoker ? invoker->Get() : nullptr;
    std::string through = "a listener added in code";
    if (state.running >= 0) {
      const AuthoredEntry& entry = state.authored[static_cast<std::size_t>(state.running)];
      const GameObject* target = entry.target.Get();
      through = entry.componentType + "." + entry.operation + " on '" + (target ? target->Name() : "?") + "'";
    }
    Log::Error("A listener list" + (owner ? " of '" + owner->gameObject().Name() + "'" : std::string()) +
               " calls back into itself through " + through + "; the nested call is skipped");
  }

  static void CompactIfIdle(State& state) {
    if (state.invokeDepth == 0) std::erase_if(state.runtime, [](const RuntimeEntry& e) { return !e.live; });
  }

  // Made with the first entry; shared only with the invokes under way.
  std::shared_ptr<State> state_;
};

}  // namespace engine

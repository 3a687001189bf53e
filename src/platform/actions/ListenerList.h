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

  ListenerId AddListener(Callback callback) {
    runtime_.push_back({++lastId_, std::make_unique<Callback>(std::move(callback)), true});
    return {lastId_};
  }
  void RemoveListener(ListenerId listener) {
    for (auto& entry : runtime_)
      if (entry.id == listener.id) entry.live = false;
    CompactIfIdle();
  }
  // Removes the entries added in code; authored entries stay, as they were authored.
  void RemoveAllListeners() {
    for (auto& entry : runtime_) entry.live = false;
    CompactIfIdle();
  }

  void AddAuthored(AuthoredEntry entry) { authored_.push_back(std::move(entry)); }
  const std::vector<AuthoredEntry>& Authored() const { return authored_; }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& entry : runtime_) n += entry.live ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) { InvokeWhile(nullptr, args...); }
  // Invoke for a list that belongs to `invoker` (a component's field): a call that destroys the
  // invoker ends the invoke, so nothing further runs on behalf of a destroyed component. (A
  // scene-object argument that a call destroys ends any invoke, this one or the plain one.)
  void InvokeFor(const Ref<Component>& invoker, Args... args) { InvokeWhile(&invoker, args...); }

 private:
  void InvokeWhile(const Ref<Component>* invoker, Args... args) {
    // Authored entries can call back into their own list (a button whose click clicks itself,
    // two lists that call each other); that would recurse without end, so a list never runs
    // inside its own invoke.
    if (invokeDepth_ > 0) return ReportLoop(invoker);
    // A scene object handed to the listeners is watched too: once a call destroys it, the rest
    // would be handed a dangling object, so the invoke ends there.
    const Ref<GameObject> argument = ArgumentObject(args...);
    const auto alive = [invoker, &argument, watched = argument.Get() != nullptr] {
      return (!invoker || *invoker) && (!watched || argument);
    };
    ++invokeDepth_;
    const std::size_t authoredCount = authored_.size();
    for (std::size_t i = 0; i < authoredCount && alive(); ++i) {
      // A copy: the call may add entries and move the list.
      if (authored_[i].call && authored_[i].target) {
        running_ = static_cast<int>(i);
        Callback call = authored_[i].call;
        call(args...);
      }
    }
    running_ = -1;
    const std::size_t runtimeCount = runtime_.size();
    for (std::size_t i = 0; i < runtimeCount && alive(); ++i)
      if (runtime_[i].live) {
        Callback* callback = runtime_[i].callback.get();  // stays put if the list grows
        (*callback)(args...);
      }
    --invokeDepth_;
    CompactIfIdle();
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
  void ReportLoop(const Ref<Component>* invoker) {
    if (loopReported_) return;
    loopReported_ = true;
    const Component* owner = invoker ? invoker->Get() : nullptr;
    std::string through = "a listener added in code";
    if (running_ >= 0) {
      const AuthoredEntry& entry = authored_[static_cast<std::size_t>(running_)];
      const GameObject* target = entry.target.Get();
      through = entry.componentType + "." + entry.operation + " on '" + (target ? target->Name() : "?") + "'";
    }
    Log::Error("A listener list" + (owner ? " of '" + owner->gameObject().Name() + "'" : std::string()) +
               " calls back into itself through " + through + "; the nested call is skipped");
  }

  struct RuntimeEntry {
    std::uint64_t id;
    std::unique_ptr<Callback> callback;
    bool live;
  };
  void CompactIfIdle() {
    if (invokeDepth_ == 0) std::erase_if(runtime_, [](const RuntimeEntry& e) { return !e.live; });
  }

  std::vector<AuthoredEntry> authored_;
  std::vector<RuntimeEntry> runtime_;
  std::uint64_t lastId_ = 0;
  int invokeDepth_ = 0;
  int running_ = -1;  // the authored entry being called, -1 while the code entries run
  bool loopReported_ = false;
};

}  // namespace engine

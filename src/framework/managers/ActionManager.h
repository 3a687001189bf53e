#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/EventTypes.h"
#include "framework/core/IAction.h"
#include "framework/managers/Singleton.h"
#include "platform/actions/Action.h"
#include "platform/actions/ListenerList.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// A code listener of a named action: no argument (Callback<>) or one int, float, bool or string.
template <class... Args>
using Callback = std::function<void(Args...)>;

// The framework's hub of game-wide notifications. It owns the eight actions of the game cycle,
// raised by the core game state and the level loader, and makes every action addressable by
// name: its own, then those of each active action source (a component implementing IAction,
// such as the game's hub) in scene order.
//
// Name look-ups walk the scene and every source's published fields at each call; they are for
// start-up and tools, never for a frame. Each binding takes the component that owns the
// listener: once that component is destroyed the listener is never called again.
class ActionManager : public Singleton<ActionManager> {
 public:
  using EventTypes = Core::Enums::EventTypes;

  // What a binding did. A kind mismatch has been logged as an error; the caller is expected to
  // end the step that asked for the binding (a trigger's start binds nothing further).
  enum class BindResult { Bound, NotFound, KindMismatch };

  ActionManager();

  // The actions of the game cycle, in declaration order (the order they are listed by name).
  engine::Action<> OnGameStarted;
  engine::Action<> OnGameEnded;
  engine::Action<> OnNewLevelLoaded;
  engine::Action<> OnGameLost;
  engine::Action<> OnGameWin;
  engine::Action<> OnGameRestarted;
  engine::Action<int> OnLevelChanged;
  engine::Action<int> OnMoneyChanged;
  // Designer-facing texts for some action names; shown by tools, read by no run-time code.
  std::map<std::string, std::string> Descriptions;

  // The action sources: this manager first, then the IAction components on active objects in
  // scene (creation) order. Computed afresh at each call.
  std::vector<engine::Ref<engine::Component>> GetActionComponents();
  // For each source in order, the names of its bindable actions in declaration order; names
  // are not de-duplicated.
  std::vector<std::string> GetActionNames();
  // The same, each name with its kind (for tools that list what can be bound).
  struct NamedAction {
    std::string name;
    EventTypes type;
  };
  std::vector<NamedAction> GetNamedActions();
  // The kind of the first bindable action of that name; Void, with the error
  // "Action not found: <name>", when there is none.
  EventTypes GetActionType(const std::string& actionName);

  // Attach a code callback to the first field of that name (whatever its kind). A miss logs
  // "Action <name> not found". `owner` is the component the callback belongs to (nullptr: it
  // lives as long as the action).
  [[nodiscard]] BindResult AddListenerToAction(const std::string& actionName, Callback<> callback,
                                               engine::Component* owner);
  [[nodiscard]] BindResult AddListenerToAction(const std::string& actionName, Callback<int> callback,
                                               engine::Component* owner);
  [[nodiscard]] BindResult AddListenerToAction(const std::string& actionName, Callback<float> callback,
                                               engine::Component* owner);
  [[nodiscard]] BindResult AddListenerToAction(const std::string& actionName, Callback<bool> callback,
                                               engine::Component* owner);
  [[nodiscard]] BindResult AddListenerToAction(const std::string& actionName, Callback<std::string> callback,
                                               engine::Component* owner);

  // Make the action of that name invoke a listener list with the action's argument; a miss is
  // silent. The list belongs to `owner` and is no longer invoked once `owner` is destroyed.
  [[nodiscard]] BindResult ConnectEventToAction(engine::ListenerList<>& listeners, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(engine::ListenerList<int>& listeners, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(engine::ListenerList<float>& listeners,
                                                const std::string& actionName, engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(engine::ListenerList<bool>& listeners, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(engine::ListenerList<std::string>& listeners,
                                                const std::string& actionName, engine::Component& owner);

  // The same for a listener list that may move (an entry of an array that can grow): `find` is
  // asked for the list at each raise; a raise it answers with null reaches nothing.
  template <class... Args>
  using ListenerSource = std::function<engine::ListenerList<Args...>*()>;
  [[nodiscard]] BindResult ConnectEventToAction(ListenerSource<> find, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(ListenerSource<int> find, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(ListenerSource<float> find, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(ListenerSource<bool> find, const std::string& actionName,
                                                engine::Component& owner);
  [[nodiscard]] BindResult ConnectEventToAction(ListenerSource<std::string> find, const std::string& actionName,
                                                engine::Component& owner);

  // The error a kind mismatch logs.
  static std::string KindMismatchText(const std::string& actionName, EventTypes listenerKind);

  static void Register(engine::ComponentRegistry& registry);

 private:
  enum class Miss { Logged, Silent };

  // Every published field of every source, sources in order, fields in declaration order.
  std::vector<Core::Interfaces::PublishedAction> PublishedFields();
  void PublishOwnFields(Core::Interfaces::ActionFieldSink& sink);

  template <class... Args>
  BindResult Bind(const std::string& actionName, Callback<Args...> callback, engine::Component* owner, Miss miss);
  template <class... Args>
  BindResult Connect(ListenerSource<Args...> find, const std::string& actionName, engine::Component& owner);
};

}  // namespace Managers

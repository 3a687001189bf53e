/*
 * Looks up actions by name across the scene and binds typed listeners to them at run time.
 * PublishedFields is the base of each lookup: it lets this manager and then the scene's IAction
 * components publish into a FieldList, which yields one flat list. Bind searches that list, and
 * the AddListenerToAction and ConnectEventToAction overloads all end in it. Nothing is cached, so
 * a lookup walks the scene again and sees only the components present at that moment.
 */
#include "framework/managers/ActionManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

using Core::Enums::EventTypes;
using Core::Interfaces::ActionKind;
using Core::Interfaces::PublishedAction;

namespace {

// Collects published fields into a list.
class FieldList : public Core::Interfaces::ActionFieldSink {
 public:
  explicit FieldList(std::vector<PublishedAction>& fields) : fields_(&fields) {}
  // The stored copy carries a pointer to the action, not the action itself, so an entry is usable
  // only while the component that published it lives.
  void Publish(const PublishedAction& action) override { fields_->push_back(action); }

 private:
  // Not owned: the vector has to outlive the sink, as the local one in PublishedFields does.
  std::vector<PublishedAction>* fields_;
};

// Translates a published kind into one that listeners can bind to. Other yields nullopt, which is
// how GetNamedActions and GetActionType pass over fields that are not bindable.
std::optional<EventTypes> BindableKind(ActionKind kind) {
  switch (kind) {
    case ActionKind::NoArgument: return EventTypes::Void;
    case ActionKind::Int: return EventTypes::Int;
    case ActionKind::Float: return EventTypes::Float;
    case ActionKind::Bool: return EventTypes::Bool;
    case ActionKind::String: return EventTypes::String;
    case ActionKind::Other: break;
  }
  return std::nullopt;
}

// The kind a listener of these argument types binds to.
template <class... Args>
constexpr EventTypes ListenerKind() {
  // The empty pack is split off first because asking an empty tuple for element 0 would not
  // compile. Otherwise the first type decides, and whatever is not int, float or bool counts as
  // String, so a new listener type needs its own branch here.
  if constexpr (sizeof...(Args) == 0) {
    return EventTypes::Void;
  } else {
    using A = std::tuple_element_t<0, std::tuple<Args...>>;
    if constexpr (std::is_same_v<A, int>) return EventTypes::Int;
    else if constexpr (std::is_same_v<A, float>) return EventTypes::Float;
    else if constexpr (std::is_same_v<A, bool>) return EventTypes::Bool;
    else return EventTypes::String;
  }
}

}  // namespace

ActionManager::ActionManager() {
  // Covers two of the actions published below; the others have no entry here.
  Descriptions = {
      {"OnGameStarted", "Triggered when player or auto play functionality starts the game"},
      {"OnGameLost", "Triggered when player lost the game"},
  };
}

std::vector<engine::Ref<engine::Component>> ActionManager::GetActionComponents() {
  // The manager goes in front by hand, so its own fields come first in the list and win when
  // another component publishes the same name.
  std::vector<engine::Ref<engine::Component>> sources{this};
  for (engine::Component* component : scene().FindComponents<engine::Component>())
    if (dynamic_cast<Core::Interfaces::IAction*>(component)) sources.emplace_back(component);
  return sources;
}

// Each action is published as a pointer to the member, so a listener bound by name lands on this
// manager's own action. Kind and pointer type have to agree: GetActionType reports the kind, while
// Bind goes by the pointer type, and a disagreement would make Bind refuse the very kind that was
// reported.
void ActionManager::PublishOwnFields(Core::Interfaces::ActionFieldSink& sink) {
  sink.Publish({"OnGameStarted", ActionKind::NoArgument, &OnGameStarted});
  sink.Publish({"OnGameEnded", ActionKind::NoArgument, &OnGameEnded});
  sink.Publish({"OnNewLevelLoaded", ActionKind::NoArgument, &OnNewLevelLoaded});
  sink.Publish({"OnGameLost", ActionKind::NoArgument, &OnGameLost});
  sink.Publish({"OnGameWin", ActionKind::NoArgument, &OnGameWin});
  sink.Publish({"OnGameRestarted", ActionKind::NoArgument, &OnGameRestarted});
  sink.Publish({"OnLevelChanged", ActionKind::Int, &OnLevelChanged});
  sink.Publish({"OnMoneyChanged", ActionKind::Int, &OnMoneyChanged});
  // Published without a pointer: the name appears in PublishedFields, but GetNamedActions leaves
  // it out and Bind answers KindMismatch rather than NotFound.
  sink.Publish({"Descriptions", ActionKind::Other, std::monostate{}});
}

std::vector<PublishedAction> ActionManager::PublishedFields() {
  std::vector<PublishedAction> fields;
  FieldList sink(fields);
  for (const engine::Ref<engine::Component>& source : GetActionComponents()) {
    // The sources are plain Component references, so the interface has to be cast for again; a
    // null source fails the cast and is skipped.
    if (source.Get() == this) PublishOwnFields(sink);
    else if (auto* publisher = dynamic_cast<Core::Interfaces::IAction*>(source.Get())) publisher->PublishActions(sink);
  }
  return fields;
}

std::vector<ActionManager::NamedAction> ActionManager::GetNamedActions() {
  std::vector<NamedAction> actions;
  // Names are not made unique: if two components publish the same one, both entries are listed,
  // although a lookup by name reaches only the first.
  for (const PublishedAction& field : PublishedFields())
    if (const auto kind = BindableKind(field.kind)) actions.push_back({std::string(field.name), *kind});
  return actions;
}

std::vector<std::string> ActionManager::GetActionNames() {
  std::vector<std::string> names;
  // The returned vector is a temporary that lives until the loop ends, so its names can be moved
  // out instead of copied.
  for (NamedAction& action : GetNamedActions()) names.push_back(std::move(action.name));
  return names;
}

// Gives the kind of the first bindable field with this name, searching on past one that is not
// bindable. An unknown name also returns Void, so the result alone does not tell it from an action
// without arguments; only the logged error does.
EventTypes ActionManager::GetActionType(const std::string& actionName) {
  for (const PublishedAction& field : PublishedFields())
    if (field.name == actionName)
      if (const auto kind = BindableKind(field.kind)) return *kind;
  engine::Log::Error("Action not found: " + actionName);
  return EventTypes::Void;
}

std::string ActionManager::KindMismatchText(const std::string& actionName, EventTypes listenerKind) {
  return "Type mismatch: " + actionName + " is not an action of kind " +
         std::string(Core::Enums::EventTypeName(listenerKind)) + "; nothing was bound";
}

// Adds the callback to the first field with this name, provided its action takes exactly Args;
// nothing is converted. "OnMoneyChanged" holds an Action<int>*, so a Callback<int> is Bound, while
// a Callback<float> gets KindMismatch and is not added. Miss only decides whether an absent name
// is logged; a mismatch is logged either way.
template <class... Args>
ActionManager::BindResult ActionManager::Bind(const std::string& actionName, Callback<Args...> callback,
                                              engine::Component* owner, Miss miss) {
  const std::vector<PublishedAction> fields = PublishedFields();
  // The iterator points into the local list, which therefore has to stay alive until the end of
  // the call.
  const auto target = std::find_if(fields.begin(), fields.end(),
                                   [&](const PublishedAction& field) { return field.name == actionName; });
  if (target == fields.end()) {
    if (miss == Miss::Logged) engine::Log::Error("Action " + actionName + " not found");
    return BindResult::NotFound;
  }
  // get_if gives null when the field holds another type, and the pointer inside may itself be
  // null; both cases end as a mismatch, before anything is dereferenced.
  engine::Action<Args...>* const* action = std::get_if<engine::Action<Args...>*>(&target->field);
  if (!action || !*action) {
    engine::Log::Error(KindMismatchText(actionName, ListenerKind<Args...>()));
    return BindResult::KindMismatch;
  }
  (*action)->Add(owner, std::move(callback));
  return BindResult::Bound;
}

// These five overloads fix Args for Bind, one for each bindable kind, and have an unknown name
// logged.
ActionManager::BindResult ActionManager::AddListenerToAction(const std::string& actionName, Callback<> callback,
                                                             engine::Component* owner) {
  return Bind(actionName, std::move(callback), owner, Miss::Logged);
}
ActionManager::BindResult ActionManager::AddListenerToAction(const std::string& actionName, Callback<int> callback,
                                                             engine::Component* owner) {
  return Bind(actionName, std::move(callback), owner, Miss::Logged);
}
ActionManager::BindResult ActionManager::AddListenerToAction(const std::string& actionName, Callback<float> callback,
                                                             engine::Component* owner) {
  return Bind(actionName, std::move(callback), owner, Miss::Logged);
}
ActionManager::BindResult ActionManager::AddListenerToAction(const std::string& actionName, Callback<bool> callback,
                                                             engine::Component* owner) {
  return Bind(actionName, std::move(callback), owner, Miss::Logged);
}
ActionManager::BindResult ActionManager::AddListenerToAction(const std::string& actionName,
                                                             Callback<std::string> callback,
                                                             engine::Component* owner) {
  return Bind(actionName, std::move(callback), owner, Miss::Logged);
}

// The listener list lives in `owner`: the handler is tied to it, so it dies with the list.
template <class... Args>
ActionManager::BindResult ActionManager::Connect(ListenerSource<Args...> find, const std::string& actionName,
                                                 engine::Component& owner) {
  // The list is looked up each time the action fires, not when it is bound, and a null result
  // drops that call. An absent name is not logged here, so the caller learns of it only from the
  // NotFound result.
  return Bind(actionName, Callback<Args...>([find = std::move(find), &owner](Args... value) {
                if (engine::ListenerList<Args...>* listeners = find()) listeners->InvokeFor(&owner, std::move(value)...);
              }),
              &owner, Miss::Silent);
}

// The overloads that take a list keep its address, so it has to stay in place as long as the
// binding lasts. A direct member of owner does; an element of a vector that may grow does not, and
// needs the ListenerSource overloads.
ActionManager::BindResult ActionManager::ConnectEventToAction(engine::ListenerList<>& listeners,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(ListenerSource<>([&listeners] { return &listeners; }), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(engine::ListenerList<int>& listeners,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(ListenerSource<int>([&listeners] { return &listeners; }), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(engine::ListenerList<float>& listeners,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(ListenerSource<float>([&listeners] { return &listeners; }), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(engine::ListenerList<bool>& listeners,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(ListenerSource<bool>([&listeners] { return &listeners; }), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(engine::ListenerList<std::string>& listeners,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(ListenerSource<std::string>([&listeners] { return &listeners; }), actionName, owner);
}

// With a ListenerSource the list may move or vanish between calls, as long as the function finds
// its current place or returns null. Whatever the function itself captures has to live as long as
// the binding.
ActionManager::BindResult ActionManager::ConnectEventToAction(ListenerSource<> find, const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(std::move(find), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(ListenerSource<int> find, const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(std::move(find), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(ListenerSource<float> find,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(std::move(find), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(ListenerSource<bool> find, const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(std::move(find), actionName, owner);
}
ActionManager::BindResult ActionManager::ConnectEventToAction(ListenerSource<std::string> find,
                                                              const std::string& actionName,
                                                              engine::Component& owner) {
  return Connect(std::move(find), actionName, owner);
}

void ActionManager::Register(engine::ComponentRegistry& registry) {
  // Registered without fields, so neither the actions nor Descriptions are described to the
  // registry.
  registry.Register<ActionManager>("ActionManager");
}

}  // namespace Managers

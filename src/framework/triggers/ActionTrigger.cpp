/*
 * Connects each entry's listener list to the named action when the trigger starts.
 * OnBeforeFirstFrame gets the manager from the shared cache and walks the entries by index;
 * Connect picks the list that fits the entry's stored kind, and EntryList wraps it as a function
 * that the manager can call to reach the list later. RefreshEventTypes updates the stored kinds
 * and so has to run before the start to affect what gets connected.
 */
#include "framework/triggers/ActionTrigger.h"

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::ActionTriggers {

using Managers::ActionManager;

namespace {

// The entry's list of one kind, looked up by the entry's place at each raise: the entries may be
// added to after the start, which moves them, so no connection keeps an entry's address.
template <class... Args>
ActionManager::ListenerSource<Args...> EntryList(ActionTrigger& trigger, std::size_t index,
                                                 engine::ListenerList<Args...> ActionTrigger::Event::*list) {
  // The lambda keeps a reference to the trigger, so it must not be called after the trigger is
  // gone; passing the trigger to ConnectEventToAction ties the connection to it. An index past the
  // end, after entries were removed, gives null.
  return [&trigger, index, list]() -> engine::ListenerList<Args...>* {
    return index < trigger.Events.size() ? &(trigger.Events[index].*list) : nullptr;
  };
}

ActionManager::BindResult Connect(ActionManager& manager, ActionTrigger& trigger, std::size_t index) {
  using Event = ActionTrigger::Event;
  const Event& entry = trigger.Events[index];
  // The list's type fixes the template arguments, so each kind needs its own call: an Int entry
  // hands over _eventInt, and the manager sees an int source.
  switch (entry.eventType) {
    case Core::Enums::EventTypes::Void:
      return manager.ConnectEventToAction(EntryList(trigger, index, &Event::_event), entry.eventName, trigger);
    case Core::Enums::EventTypes::Int:
      return manager.ConnectEventToAction(EntryList(trigger, index, &Event::_eventInt), entry.eventName, trigger);
    case Core::Enums::EventTypes::Float:
      return manager.ConnectEventToAction(EntryList(trigger, index, &Event::_eventFloat), entry.eventName, trigger);
    case Core::Enums::EventTypes::Bool:
      return manager.ConnectEventToAction(EntryList(trigger, index, &Event::_eventBool), entry.eventName, trigger);
    case Core::Enums::EventTypes::String:
      return manager.ConnectEventToAction(EntryList(trigger, index, &Event::_eventString), entry.eventName, trigger);
  }
  // Reached only when the stored kind holds a value outside the listed ones; the entry then counts
  // as not found and the start goes on.
  return ActionManager::BindResult::NotFound;
}

}  // namespace

// The cache is a static member of the trigger class, so an entry can list names without knowing
// its trigger.
std::vector<std::string> ActionTrigger::Event::GetEvents() { return _actionManager.EventNames(); }

const std::map<std::string, std::string>* ActionTrigger::Descriptions() { return _actionManager.Descriptions(); }

std::vector<std::string> ActionTrigger::GetEvents() { return _actionManager.EventNames(); }

void ActionTrigger::RefreshEventTypes() {
  ActionManager* manager = _actionManager.Find();
  if (!manager) return;
  // Overwrites the stored kinds without moving anything between the lists: listeners bound in
  // _eventInt stay there, and are not the ones connected, if the kind becomes Float.
  for (Event& entry : Events) entry.eventType = manager->GetActionType(entry.eventName);
}

void ActionTrigger::OnBeforeFirstFrame() {
  ActionManager* manager = _actionManager.Find();
  if (!manager) {
    engine::Log::Error(ActionManagerCache::kNotFound);
    return;
  }
  for (std::size_t index = 0; index < Events.size(); ++index) {
    const ActionManager::BindResult result = Connect(*manager, *this, index);
    // For the results Bound, NotFound, KindMismatch and a fourth entry, the start ends at the
    // third with connected_ at 1. Connections already made are kept.
    if (result == ActionManager::BindResult::KindMismatch) return;  // the rest stay unconnected
    if (result == ActionManager::BindResult::Bound) ++connected_;
  }
}

void ActionTrigger::Register(engine::ComponentRegistry& registry) {
  using Core::Enums::EventTypes;
  // The hub's kinds may be registered by another family already; one registration serves all.
  if (!registry.FindEnumType(typeid(EventTypes)))
    registry.RegisterEnum<EventTypes>("EventTypes", {{"Void", EventTypes::Void},
                                                     {"Int", EventTypes::Int},
                                                     {"Float", EventTypes::Float},
                                                     {"Bool", EventTypes::Bool},
                                                     {"String", EventTypes::String}});
  registry.RegisterSceneRecord<Event>("ActionTriggerEvent")
      .Field("eventName", &Event::eventName)
      .Field("eventType", &Event::eventType)
      .SceneReference("_event", &Event::_event)
      .SceneReference("_eventInt", &Event::_eventInt)
      .SceneReference("_eventFloat", &Event::_eventFloat)
      .SceneReference("_eventBool", &Event::_eventBool)
      .SceneReference("_eventString", &Event::_eventString);
  registry.Register<ActionTrigger>("ActionTrigger")
      .Field("Events", &ActionTrigger::Events)
      .Field("ShowEventDescription", &ActionTrigger::ShowEventDescription)
      .Operation("RefreshEventTypes", &ActionTrigger::RefreshEventTypes);
}

}  // namespace Core::ActionTriggers

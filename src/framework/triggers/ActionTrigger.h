#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/core/EventTypes.h"
#include "framework/triggers/ActionManagerCache.h"
#include "platform/actions/ListenerList.h"
#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::ActionTriggers {

// A list of entries, each an action name with listener lists of every argument kind: before its
// first frame the trigger connects, for each entry in order, the list of the entry's stored
// kind to the action of that name, so whatever is bound to it runs on each raise with the
// action's argument. An entry whose name no source has stays unconnected, silently. An entry
// whose stored kind no longer matches its action is the hub's kind-mismatch error and ends the
// start: the entries after it stay unconnected. Connections are tied to the trigger and end
// with it. ActionTriggers share one look-up of the hub of their own.
class ActionTrigger : public engine::Component {
 public:
  using EventTypes = Core::Enums::EventTypes;

  struct Event {
    std::string eventName;
    EventTypes eventType = EventTypes::Void;
    engine::ListenerList<> _event;
    engine::ListenerList<int> _eventInt;
    engine::ListenerList<float> _eventFloat;
    engine::ListenerList<bool> _eventBool;
    engine::ListenerList<std::string> _eventString;

    // For name pickers, as ActionTrigger::GetEvents.
    std::vector<std::string> GetEvents();
  };

  std::vector<Event> Events;
  std::string ShowEventDescription;  // for tools only

  const std::map<std::string, std::string>* Descriptions();
  std::vector<std::string> GetEvents();
  // What authoring does when an entry is edited: each entry's kind becomes the kind of its
  // action now ("Action not found: <name>" and Void for a name no source has).
  void RefreshEventTypes();
  // Entries connected by the start.
  std::size_t ConnectedCount() const { return connected_; }

  void OnBeforeFirstFrame() override;

  // The trigger, its entry record and the EventTypes enum.
  static void Register(engine::ComponentRegistry& registry);

 private:
  static inline ActionManagerCache _actionManager;
  std::size_t connected_ = 0;
};

}  // namespace Core::ActionTriggers

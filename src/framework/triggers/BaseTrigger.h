#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/triggers/ActionManagerCache.h"
#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::ActionTriggers {

// A trigger with one action name and one effect written in code (Trigger). Before its first
// frame it asks the named-action hub for the action's kind and attaches a listener of that
// kind; each raise then runs Trigger, whatever the argument. It never detaches itself: the
// listener is tied to the trigger, so once the trigger is destroyed it is never called again.
//
// A name no source has binds nothing and logs "Action not found: <name>" and then
// "Action <name> not found"; without a hub in the scene it logs "GlobalEventsController not
// found". All BaseTriggers share one look-up of the hub.
class BaseTrigger : public engine::Component {
 public:
  std::string eventName;

  // The hub's Descriptions, or null when no hub is known.
  const std::map<std::string, std::string>* Descriptions();
  // For name pickers: every bindable name, or "No GlobalEventsController found".
  std::vector<std::string> GetEvents();
  // Whether the start bound the trigger to its action.
  bool IsBound() const { return bound_; }

  void OnBeforeFirstFrame() override;

  // The abstract base with its eventName, for its subclasses' registrations.
  static void Register(engine::ComponentRegistry& registry);

 protected:
  virtual void Trigger() = 0;

 private:
  void Trigger_int(int) { Trigger(); }
  void Trigger_float(float) { Trigger(); }
  void Trigger_bool(bool) { Trigger(); }
  void Trigger_string(const std::string&) { Trigger(); }

  static inline ActionManagerCache _actionManager;
  bool bound_ = false;
};

}  // namespace Core::ActionTriggers

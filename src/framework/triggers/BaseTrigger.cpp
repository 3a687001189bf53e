/*
 * Binds one listener to the named action at start and funnels each argument kind into the same
 * Trigger call. The kind is asked for first because the callback's type has to match the action's;
 * the outcome is then kept for IsBound.
 */
#include "framework/triggers/BaseTrigger.h"

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::ActionTriggers {

using Managers::ActionManager;
using Managers::Callback;
using Core::Enums::EventTypes;

const std::map<std::string, std::string>* BaseTrigger::Descriptions() { return _actionManager.Descriptions(); }

std::vector<std::string> BaseTrigger::GetEvents() { return _actionManager.EventNames(); }

void BaseTrigger::OnBeforeFirstFrame() {
  ActionManager* manager = _actionManager.Find();
  if (!manager) {
    engine::Log::Error(ActionManagerCache::kNotFound);
    return;
  }
  ActionManager::BindResult result = ActionManager::BindResult::NotFound;
  // A name that no source has is reported as Void, so it takes the first case and the failed
  // attach leaves bound_ false.
  switch (manager->GetActionType(eventName)) {
    // The callback captures a bare `this`; handing `this` over as the last argument as well ties
    // the listener to the trigger's lifetime.
    case EventTypes::Void: result = manager->AddListenerToAction(eventName, Callback<>([this] { Trigger(); }), this); break;
    case EventTypes::Int:
      result = manager->AddListenerToAction(eventName, Callback<int>([this](int value) { Trigger_int(value); }), this);
      break;
    case EventTypes::Float:
      result = manager->AddListenerToAction(eventName, Callback<float>([this](float value) { Trigger_float(value); }), this);
      break;
    case EventTypes::Bool:
      result = manager->AddListenerToAction(eventName, Callback<bool>([this](bool value) { Trigger_bool(value); }), this);
      break;
    case EventTypes::String:
      result = manager->AddListenerToAction(
          eventName, Callback<std::string>([this](const std::string& value) { Trigger_string(value); }), this);
      break;
  }
  bound_ = result == ActionManager::BindResult::Bound;
}

void BaseTrigger::Register(engine::ComponentRegistry& registry) {
  registry.Register<BaseTrigger>("BaseTrigger").Field("eventName", &BaseTrigger::eventName);
}

}  // namespace Core::ActionTriggers

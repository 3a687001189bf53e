#pragma once

#include <string>
#include <vector>

#include "framework/managers/ActionManager.h"
#include "platform/core/Ref.h"

namespace Core::ActionTriggers {

// A trigger class's shared look-up of the named-action hub: kept across triggers and scene
// loads, and searched for again (the first active ActionManager of the loaded scene) whenever
// it is empty or its manager has been destroyed.
class ActionManagerCache {
 public:
  static constexpr const char* kNotFound = "GlobalEventsController not found";
  static constexpr const char* kNoManagerChoice = "No GlobalEventsController found";

  Managers::ActionManager* Find();
  // The manager's Descriptions, or null when no manager is known.
  const std::map<std::string, std::string>* Descriptions();
  // For name pickers: the manager's action names, or the single choice kNoManagerChoice.
  std::vector<std::string> EventNames();

 private:
  engine::Ref<Managers::ActionManager> cached_;
};

}  // namespace Core::ActionTriggers

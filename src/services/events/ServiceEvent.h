#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/Json.h"

namespace services {

// One call the game made into an outside service, as the event queue keeps it: which service,
// which call, its arguments as a JSON object and the game-clock time of the call. `id` is the
// queue's (rising in the order of the calls); 0 until queued.
struct ServiceEvent {
  std::int64_t id = 0;
  std::string service;
  std::string call;
  engine::Json parameters = engine::Json::object();
  double time = 0;
};

}  // namespace services

#pragma once

#include <string_view>

#include "framework/analytics/DesignEventSink.h"

namespace Core::Analytics {

// What game code calls to report a design event (a name and a float value): a static front for
// the installed sink, so the game never names the analytics client, which lives in a layer the
// game does not link.
//
// The owner of a sink installs it with Use(&sink) and must call Use(nullptr) (or put back what
// Use returned) before destroying it. With no sink installed an event is dropped, with an info
// line naming it, so a run without analytics still shows what it would have sent.
class DesignEvents {
 public:
  DesignEvents() = delete;

  // Returns the sink that was installed before (nullptr if none).
  static DesignEventSink* Use(DesignEventSink* sink);
  static DesignEventSink* Current();

  static void Track(std::string_view name, float value);
};

}  // namespace Core::Analytics

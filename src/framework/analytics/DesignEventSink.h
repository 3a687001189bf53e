#pragma once

#include <string_view>

namespace Core::Analytics {

// Where design events go: implemented by an analytics client in the services layer, or by a
// test that wants to see them. Called on the main thread, inside the game's own call.
class DesignEventSink {
 public:
  virtual ~DesignEventSink() = default;
  virtual void TrackDesignEvent(std::string_view name, float value) = 0;
};

}  // namespace Core::Analytics

#include "framework/analytics/DesignEvents.h"

#include <atomic>
#include <string>

#include "platform/log/Log.h"
#include "platform/text/NumberFormat.h"

namespace Core::Analytics {

namespace {
// Swapped atomically like the preference front, though events are only sent from the main thread.
std::atomic<DesignEventSink*> installedSink{nullptr};
}  // namespace

DesignEventSink* DesignEvents::Use(DesignEventSink* sink) { return installedSink.exchange(sink); }

DesignEventSink* DesignEvents::Current() { return installedSink.load(); }

void DesignEvents::Track(std::string_view name, float value) {
  if (DesignEventSink* sink = installedSink.load()) {
    sink->TrackDesignEvent(name, value);
    return;
  }
  engine::Log::Info("Design event \"" + std::string(name) + "\" (" + engine::NumberFormat::Format(value, "G") +
                    ") not sent: no analytics client is installed");
}

}  // namespace Core::Analytics

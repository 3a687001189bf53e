#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/events/BrowserEventCollector.h"
#include "services/events/EventCollector.h"
#include "services/events/EventQueue.h"

namespace services {

// The one way every call into an outside service leaves the game (game analytics, the social
// network, the publisher's design events): Record queues it durably (committed before it
// returns, stamped with the game clock) and wakes the collector, when there is one.
//
// With a data folder the queue is "<folder>/events.sqlite3" and, given a collector URL, an
// EventCollector sends it; without a folder the queue is in memory and nothing is sent. Made
// and used on the frame thread.
class EventPipeline {
 public:
  struct Options {
    std::optional<std::filesystem::path> dataFolder;
    std::int64_t capacity = EventQueue::kDefaultCapacity;
    // Empty: no collector.
    std::optional<EventCollector::Options> collector;
  };
  static constexpr const char* kQueueFileName = "events.sqlite3";

  explicit EventPipeline(Options options);
  ~EventPipeline();
  EventPipeline(const EventPipeline&) = delete;
  EventPipeline& operator=(const EventPipeline&) = delete;

  // Queues one call; false when the queue refused it (it said why, once).
  bool Record(std::string_view service, std::string_view call, engine::Json parameters = engine::Json::object());

  EventQueue& queue() { return *queue_; }
  const EventCollector* collector() const { return collector_.get(); }
  std::filesystem::path QueueFile() const;

 private:
  Options options_;
  std::unique_ptr<EventQueue> queue_;
  std::unique_ptr<EventCollector> collector_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<BrowserEventCollector> browserCollector_;  // in the page, in place of collector_
#endif
};

}  // namespace services

#pragma once

#include <cstdint>
#include <memory>

#include "services/events/EventCollector.h"
#include "services/events/EventQueue.h"

namespace services {

// The browser build's collector: it sends the event queue in the same batches, with the same
// body, the same 2xx-only removal and the same doubling back-off as EventCollector, but with the
// browser's fetch on the page's event loop, since a page has no worker thread. It works on the
// pipeline's own queue connection (the page holds its database files locked, so a second
// connection could not read them); the queue must outlive it.
//
// Notify() sends soon after an event was queued (the events of one frame go together); a
// back-off is not cut short by new events. Nothing polls: this page is the queue's only writer.
// After destruction no reply or timer reaches it; a batch in flight stays queued and is sent
// again by the next session. Only built into the browser build.
class BrowserEventCollector {
 public:
  BrowserEventCollector(EventQueue& queue, EventCollector::Options options);
  ~BrowserEventCollector();
  BrowserEventCollector(const BrowserEventCollector&) = delete;
  BrowserEventCollector& operator=(const BrowserEventCollector&) = delete;

  void Notify();
  std::uint64_t BatchesSent() const;
  std::uint64_t FailedAttempts() const;

 private:
  struct State;
  // Shared with the replies under way, which hold it weakly.
  std::shared_ptr<State> state_;
};

}  // namespace services

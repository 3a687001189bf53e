#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/FrameHandOver.h"
#include "services/events/EventQueue.h"
#include "services/http/HttpLimits.h"

namespace services {

// Sends the durable event queue to a collector: a worker thread with its own connection to the
// queue's file takes the oldest events in batches and POSTs each as one JSON object,
//   {"dropped": 0, "events": [{"id": 1, "service": "social", "call": "activateApp",
//                              "parameters": {}, "time": 0.02}, ...]}
// ("dropped": events the full queue dropped since the last batch that arrived). The batch is
// deleted from the queue only after a 2xx reply (its status is enough: a body that is too
// large, cut short or too slow does not undo it); any other reply, or none, keeps it, and the
// worker tries again after a back-off that starts at `retryMin` and doubles up to `retryMax`.
// A redirect is followed with the same post. A batch is sent again whole, so a collector may
// see an event twice only when a 2xx reply was lost on the way back; it sees every event, in
// queue order.
//
// Notify() wakes the worker when an event was queued; otherwise it looks again every
// `idlePoll`. The first failed attempt after a success (or the start) is named in one warning,
// "Service events: posting to <URL> failed (<why>); ...", logged on the frame thread of the
// engine that was running when the collector was made (none: nothing is logged); the retries
// of the same outage say nothing more. The destructor cancels a transfer under way and joins
// the worker at once; whatever was not sent stays queued for the next session.
class EventCollector {
 public:
  struct Options {
    std::string url;
    std::size_t batchSize = 50;
    std::chrono::milliseconds retryMin{1000};
    std::chrono::milliseconds retryMax{60000};
    std::chrono::milliseconds idlePoll{500};
    HttpLimits limits;
  };

  EventCollector(std::filesystem::path queueFile, Options options);
  ~EventCollector();
  EventCollector(const EventCollector&) = delete;
  EventCollector& operator=(const EventCollector&) = delete;

  void Notify();
  // Batches that arrived (2xx), and attempts that did not, so far.
  std::uint64_t BatchesSent() const { return sent_; }
  std::uint64_t FailedAttempts() const { return failed_; }

  // The JSON body of a batch.
  static std::string BodyOf(const EventQueue::Batch& batch);

 private:
  void Run();
  // Waits up to `duration`, or until stopped (or, with `wakeOnNotify`, an event is queued);
  // false once stopping. A back-off does not end early for new events.
  bool Wait(std::chrono::milliseconds duration, bool wakeOnNotify);
  // Hands the warning for a failed post to the frame thread (the log is the frame thread's).
  void WarnOfFailure(const std::string& reason) const;
  // Hands any warning of the worker to the frame thread.
  void PostWarning(const std::string& text) const;

  std::filesystem::path queueFile_;
  Options options_;
  std::weak_ptr<engine::FrameHandOver> handOver_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool notified_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<std::uint64_t> failed_{0};
  std::thread worker_;
};

}  // namespace services

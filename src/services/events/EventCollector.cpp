/*
 * Runs the worker thread that drains the event queue to an HTTP collector. Run peeks a batch,
 * posts it and removes it once accepted, sleeping in Wait when the queue is empty or a post
 * failed. The mutex guards the notified flag, and the worker's warnings travel through the
 * hand-over instead of being logged directly.
 */
#include "services/events/EventCollector.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "services/http/HttpTransfer.h"

namespace services {

EventCollector::EventCollector(std::filesystem::path queueFile, Options options)
    : queueFile_(std::move(queueFile)), options_(std::move(options)) {
  if (const engine::Engine* engine = engine::Engine::Current()) handOver_ = engine->handOver();
  // Started last, because Run reads the options and the hand-over without a lock.
  worker_ = std::thread([this] { Run(); });
}

EventCollector::~EventCollector() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex although it is atomic: otherwise the wake-up could fall between the
    // worker's check and its sleep, and the join would wait out the whole duration.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void EventCollector::Notify() {
  {
    std::lock_guard lock(mutex_);
    notified_ = true;
  }
  wake_.notify_one();
}

bool EventCollector::Wait(std::chrono::milliseconds duration, bool wakeOnNotify) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, duration, [&] { return stopping_ || (wakeOnNotify && notified_); });
  // A notification that arrives between an empty Peek and this wait leaves the flag set, so the
  // wait ends at once. Clearing it after a back-off loses nothing, since Run peeks again next.
  notified_ = false;
  return !stopping_;
}

std::string EventCollector::BodyOf(const EventQueue::Batch& batch) {
  engine::Json events = engine::Json::array();
  for (const ServiceEvent& event : batch.events)
    events.push_back({{"id", event.id},
                      {"service", event.service},
                      {"call", event.call},
                      {"parameters", event.parameters},
                      {"time", event.time}});
  const engine::Json body = {{"dropped", batch.dropped}, {"events", std::move(events)}};
  // Invalid UTF-8 is replaced because an exception from dump would escape Run and terminate the
  // process.
  return body.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void EventCollector::WarnOfFailure(const std::string& reason) const {
  PostWarning("Service events: posting to " + HttpTransfer::Redacted(options_.url) + " failed (" + reason +
              "); the events stay queued and are sent again later");
}

void EventCollector::PostWarning(const std::string& text) const {
  const std::shared_ptr<engine::FrameHandOver> handOver = handOver_.lock();
  if (!handOver) return;
  handOver->Post([text] { engine::Log::Warning(text); });
}

void EventCollector::Run() {
  // The worker's own connection; its warnings go through the frame thread too.
  EventQueue queue(queueFile_, EventQueue::kDefaultCapacity, [this](const std::string& text) { PostWarning(text); });
  const HttpTransfer transfer(options_.limits, &stopping_);
  const std::vector<std::string> headers = {"Content-Type: application/json"};
  std::chrono::milliseconds backOff = options_.retryMin;
  bool failing = false;  // since the last batch that arrived
  while (!stopping_) {
    const EventQueue::Batch batch = queue.Peek(std::max<std::size_t>(1, options_.batchSize));
    if (batch.Empty()) {
      if (!Wait(options_.idlePoll, true)) return;
      continue;
    }
    const HttpReply reply = transfer.Post(options_.url, headers, BodyOf(batch));
    // A post cut off by the destructor counts as neither sent nor failed.
    if (stopping_) return;
    // An accepted batch that cannot be removed is handled as a failure; going straight on would
    // post the same events again without a pause.
    if (reply.Accepted() && queue.Remove(batch)) {
      ++sent_;
      backOff = options_.retryMin;
      failing = false;
      continue;
    }
    ++failed_;
    if (!failing) WarnOfFailure(reply.Accepted() ? "the sent batch could not be taken off the queue" : reply.Describe());
    failing = true;
    if (!Wait(backOff, false)) return;
    backOff = std::min(options_.retryMax, backOff * 2);
  }
}

}  // namespace services

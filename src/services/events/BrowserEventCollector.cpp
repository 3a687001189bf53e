/*
 * Posts queued events from the browser's event loop, one batch at a time. SendLater arms a timer,
 * SendNow peeks a batch and posts it, and Answered removes the batch or backs off, then arms the
 * next timer. An empty queue ends the cycle until Notify starts it again. The state is held by
 * shared_ptr so that a late reply can tell the collector is gone.
 */
#include "services/events/BrowserEventCollector.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/BrowserStorage.h"
#include "services/http/BrowserFetch.h"

namespace services {

struct BrowserEventCollector::State : std::enable_shared_from_this<State> {
  EventQueue* queue = nullptr;
  EventCollector::Options options;
  std::chrono::milliseconds backOff{0};
  long timer = 0;  // a pending send, 0 when none
  bool inFlight = false;
  std::uint64_t sent = 0;
  std::uint64_t failed = 0;

  void SendLater(std::chrono::milliseconds delay) {
    // At most one timer or request exists at a time. A Notify during either can be ignored,
    // because the pending timer or reply leads to another look at the queue.
    if (timer != 0 || inFlight) return;
    timer = emscripten_set_timeout([](void* self) { static_cast<State*>(self)->SendNow(); },
                                   static_cast<double>(delay.count()), this);
  }

  void SendNow() {
    timer = 0;
    // The page that plays now has the queue as this one saved it, and sends it itself.
    if (engine::BrowserStorage::HandedOver()) return;
    const EventQueue::Batch batch = queue->Peek(std::max<std::size_t>(1, options.batchSize));
    if (batch.Empty()) return;
    inFlight = true;
    static const std::vector<std::string> headers = {"Content-Type: application/json"};
    BrowserFetch::Post(options.url, headers, EventCollector::BodyOf(batch), options.limits,
                       [weak = weak_from_this(), batch](const HttpReply& reply) {
                         if (const std::shared_ptr<State> self = weak.lock()) self->Answered(batch, reply);
                       });
  }

  void Answered(const EventQueue::Batch& batch, const HttpReply& reply) {
    // Must be cleared before SendLater, which does nothing while a request is in flight.
    inFlight = false;
    if (reply.Accepted() && queue->Remove(batch)) {
      ++sent;
      backOff = options.retryMin;
      SendLater(std::chrono::milliseconds(0));
      return;
    }
    ++failed;
    // Waits first and doubles after: with the default options the delays run 1, 2, 4, 8, 16, 32
    // and then 60 seconds.
    SendLater(backOff);
    backOff = std::min(options.retryMax, backOff * 2);
  }
};

BrowserEventCollector::BrowserEventCollector(EventQueue& queue, EventCollector::Options options)
    : state_(std::make_shared<State>()) {
  state_->queue = &queue;
  state_->options = std::move(options);
  state_->backOff = state_->options.retryMin;
  Notify();  // what earlier sessions left in the queue
}

BrowserEventCollector::~BrowserEventCollector() {
  // The timer holds a raw pointer to the state, so it must be cancelled before the state is
  // released.
  if (state_->timer != 0) emscripten_clear_timeout(state_->timer);
}

void BrowserEventCollector::Notify() { state_->SendLater(std::chrono::milliseconds(0)); }

std::uint64_t BrowserEventCollector::BatchesSent() const { return state_->sent; }

std::uint64_t BrowserEventCollector::FailedAttempts() const { return state_->failed; }

}  // namespace services
#endif

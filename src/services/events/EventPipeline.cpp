#include "services/events/EventPipeline.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "services/http/HttpTransfer.h"

namespace services {

EventPipeline::EventPipeline(Options options) : options_(std::move(options)) {
  if (!options_.dataFolder) {
    queue_ = std::make_unique<EventQueue>();
    if (options_.collector)
      engine::Log::Warning("Service events: without a data folder nothing is sent to " +
                           HttpTransfer::Redacted(options_.collector->url));
    return;
  }
  queue_ = std::make_unique<EventQueue>(QueueFile(), options_.capacity);
  if (options_.collector && HttpTransfer::SchemeOf(options_.collector->url).empty()) {
    engine::Log::Warning("Service events: the collector URL '" + HttpTransfer::Redacted(options_.collector->url) +
                         "' is not an http or https URL; events stay queued");
    return;
  }
  if (!options_.collector) return;
#ifdef __EMSCRIPTEN__
  // The page has no worker thread: the browser's fetch posts from its event loop, out of this
  // queue itself, so a queue that fell back to memory is sent too.
  browserCollector_ = std::make_unique<BrowserEventCollector>(*queue_, std::move(*options_.collector));
#else
  // The worker opens the queue's file on its own connection: only a queue on disk can be shared.
  if (queue_->Durable()) collector_ = std::make_unique<EventCollector>(QueueFile(), std::move(*options_.collector));
#endif
}

EventPipeline::~EventPipeline() {
  collector_.reset();  // its worker stops before the queue it shares a file with closes
#ifdef __EMSCRIPTEN__
  browserCollector_.reset();  // it sends from the queue itself
#endif
}

std::filesystem::path EventPipeline::QueueFile() const {
  return options_.dataFolder ? *options_.dataFolder / kQueueFileName : std::filesystem::path{};
}

bool EventPipeline::Record(std::string_view service, std::string_view call, engine::Json parameters) {
  ServiceEvent event;
  event.service = std::string(service);
  event.call = std::string(call);
  event.parameters = std::move(parameters);
  event.time = engine::Time::Clock();
  const bool queued = queue_->Append(event);
  if (queued && collector_) collector_->Notify();
#ifdef __EMSCRIPTEN__
  if (queued && browserCollector_) browserCollector_->Notify();
#endif
  return queued;
}

}  // namespace services

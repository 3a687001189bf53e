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
      engine::Log::Warning("Service events: without a data folder nothing is sent to " + options_.collector->url);
    return;
  }
  queue_ = std::make_unique<EventQueue>(QueueFile(), options_.capacity);
  if (options_.collector && HttpTransfer::SchemeOf(options_.collector->url).empty()) {
    engine::Log::Warning("Service events: the collector URL '" + options_.collector->url +
                         "' is not an http or https URL; events stay queued");
    return;
  }
#ifdef __EMSCRIPTEN__
  // The collector posts from a worker thread, and the page has none.
  if (options_.collector) {
    engine::Log::Warning("Service events: the browser build sends nothing to " + options_.collector->url +
                         "; events stay queued in the data folder");
    return;
  }
#endif
  if (options_.collector && queue_->Durable())
    collector_ = std::make_unique<EventCollector>(QueueFile(), std::move(*options_.collector));
}

EventPipeline::~EventPipeline() {
  collector_.reset();  // its worker stops before the queue it shares a file with closes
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
  return queued;
}

}  // namespace services

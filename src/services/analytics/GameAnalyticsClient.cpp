/*
 * Counts initialise calls and records each in the event pipeline, and keeps one process-wide
 * atomic pointer through which components find the installed client.
 */
#include "services/analytics/GameAnalyticsClient.h"

#include <atomic>

#include "services/events/EventPipeline.h"

namespace services {

namespace {
std::atomic<GameAnalyticsClient*> installedClient{nullptr};
}  // namespace

void GameAnalyticsClient::Initialize() {
  ++initializations_;
  pipeline_->Record(kService, "initialize");
}

// Returns the client that was installed before, or nullptr.
GameAnalyticsClient* GameAnalyticsClient::Use(GameAnalyticsClient* client) { return installedClient.exchange(client); }

GameAnalyticsClient* GameAnalyticsClient::Current() { return installedClient.load(); }

}  // namespace services

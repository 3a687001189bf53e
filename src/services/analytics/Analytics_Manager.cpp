/*
 * Connects the component to whichever analytics client is installed when its pre-first-frame hook
 * runs; a client installed after that is not initialised by this call.
 */
#include "services/analytics/Analytics_Manager.h"

#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "services/analytics/GameAnalyticsClient.h"

void Analytics_Manager::OnBeforeFirstFrame() {
  if (services::GameAnalyticsClient* client = services::GameAnalyticsClient::Current()) {
    client->Initialize();
    return;
  }
  engine::Log::Warning("Analytics_Manager: no game-analytics client is installed; nothing was initialised");
}

void Analytics_Manager::Register(engine::ComponentRegistry& registry) {
  registry.Register<Analytics_Manager>("Analytics_Manager");
}

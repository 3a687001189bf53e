/*
 * Adds the analytics and social manager components to the registry the caller passes in.
 */
#include "services/ServiceRegistration.h"

#include "services/analytics/Analytics_Manager.h"
#include "services/social/Social_Manager.h"

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  Analytics_Manager::Register(registry);
  KorvidTemplate::SDK::Social_Manager::Register(registry);
}

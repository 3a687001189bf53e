#include "app/ServiceSettings.h"

#include "platform/registry/ComponentRegistry.h"

void ServiceSettings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<ServiceSettings>("ServiceSettings")
      .Field("remoteConfigUrl", &ServiceSettings::remoteConfigUrl)
      .Field("remoteConfigConnectTimeout", &ServiceSettings::remoteConfigConnectTimeout)
      .Field("remoteConfigTimeout", &ServiceSettings::remoteConfigTimeout)
      .Field("remoteConfigMaxBytes", &ServiceSettings::remoteConfigMaxBytes)
      .Field("collectorUrl", &ServiceSettings::collectorUrl)
      .Field("collectorTimeout", &ServiceSettings::collectorTimeout)
      .Field("collectorBatchSize", &ServiceSettings::collectorBatchSize)
      .Field("collectorRetryMin", &ServiceSettings::collectorRetryMin)
      .Field("collectorRetryMax", &ServiceSettings::collectorRetryMax)
      .Field("eventQueueCapacity", &ServiceSettings::eventQueueCapacity)
      .Field("socialAppId", &ServiceSettings::socialAppId);
}

#include "app/ServiceSettings.h"

#include "platform/registry/ComponentRegistry.h"

namespace {
// A time-out of 0 is no time-out at all to the transfer, and a back-off of 0 retries without a
// pause: both are kept above zero (and within what a millisecond count holds).
constexpr double kShortest = 0.01, kLongestTimeout = 600, kLongestBackOff = 86400;
}  // namespace

void ServiceSettings::Register(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<ServiceSettings>("ServiceSettings")
      .Field("remoteConfigUrl", &ServiceSettings::remoteConfigUrl)
      .Field("remoteConfigConnectTimeout", &ServiceSettings::remoteConfigConnectTimeout)
      .Range(kShortest, kLongestTimeout)
      .Field("remoteConfigTimeout", &ServiceSettings::remoteConfigTimeout)
      .Range(kShortest, kLongestTimeout)
      .Field("remoteConfigMaxBytes", &ServiceSettings::remoteConfigMaxBytes)
      .Field("collectorUrl", &ServiceSettings::collectorUrl)
      .Field("collectorTimeout", &ServiceSettings::collectorTimeout)
      .Range(kShortest, kLongestTimeout)
      .Field("collectorBatchSize", &ServiceSettings::collectorBatchSize)
      .Field("collectorRetryMin", &ServiceSettings::collectorRetryMin)
      .Range(kShortest, kLongestBackOff)
      .Field("collectorRetryMax", &ServiceSettings::collectorRetryMax)
      .Range(kShortest, kLongestBackOff)
      .Field("eventQueueCapacity", &ServiceSettings::eventQueueCapacity)
      .Field("socialAppId", &ServiceSettings::socialAppId);
}

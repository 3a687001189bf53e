#pragma once

#include <string>

namespace engine {
class ComponentRegistry;
}

// Where the game's outside services are and how far they are trusted, read from the settings
// asset "Services" (assets/settings/Services.json). The command line's --remote-config-url and
// --collector-url take the place of the URLs here; an empty URL means that service is not used
// (no request is ever made). Times are seconds: time-outs from 0.01 to 600, back-offs from 0.01
// to a day (0 would mean no time-out, or retries without a pause).
struct ServiceSettings {
  static constexpr const char* kAssetName = "Services";

  std::string remoteConfigUrl;
  float remoteConfigConnectTimeout = 2;
  float remoteConfigTimeout = 3;
  int remoteConfigMaxBytes = 256 * 1024;
  std::string collectorUrl;
  float collectorTimeout = 5;
  int collectorBatchSize = 50;
  float collectorRetryMin = 1;
  float collectorRetryMax = 60;
  int eventQueueCapacity = 10000;
  // The social network's app id; empty: the network does not initialise.
  std::string socialAppId = "pegfall";

  static void Register(engine::ComponentRegistry& registry);
};

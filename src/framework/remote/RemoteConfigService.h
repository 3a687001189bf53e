#pragma once

#include <string>

#include "framework/remote/AppAttributes.h"
#include "framework/remote/ConfigOrigin.h"
#include "framework/remote/RemoteAppConfig.h"
#include "framework/remote/UserAttributes.h"
#include "platform/actions/Action.h"

namespace Core::Remote {

// The remote-configuration service as the framework sees it: an environment, a fetch that
// always completes, and the current app configuration. The transport is the implementation's
// (an HTTP client in the services layer; a scripted one in tests).
//
// Every fetch raises FetchCompleted exactly once, on the frame thread at a frame boundary
// (never inside FetchConfigs), with the origin of the configuration it leaves current. The
// owner installs one service with Use(&service) and takes it out again (Use(nullptr)) before
// destroying it, as with the design-event sink.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  virtual void SetEnvironmentID(std::string environmentId) = 0;
  virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;
  virtual const RemoteAppConfig& AppConfig() const = 0;

  engine::Action<ConfigOrigin> FetchCompleted;

  // Returns the service installed before (nullptr if none).
  static RemoteConfigService* Use(RemoteConfigService* service);
  static RemoteConfigService* Current();
};

}  // namespace Core::Remote

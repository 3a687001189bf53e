#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/remote/RemoteConfigService.h"
#include "platform/core/Engine.h"
#include "platform/registry/Json.h"

namespace remote_testing {

// A remote-configuration service whose fetch completes when the test says so: Complete posts
// the outcome to the engine's frame hand-over, as a real transport does from its worker, so it
// arrives at the start of the next frame. It installs itself for its lifetime.
class ScriptedRemoteConfig final : public Core::Remote::RemoteConfigService {
 public:
  ScriptedRemoteConfig() { previous_ = Use(this); }
  ~ScriptedRemoteConfig() override {
    *alive_ = false;
    Use(previous_);
  }

  void SetEnvironmentID(std::string environmentId) override { environments.push_back(std::move(environmentId)); }
  void FetchConfigs(const Core::Remote::UserAttributes&, const Core::Remote::AppAttributes&) override { ++fetches; }
  const Core::Remote::RemoteAppConfig& AppConfig() const override { return config_; }

  // Sets the configuration now (as if an earlier fetch had left it).
  void SetConfig(const engine::Json& settings) { config_ = Core::Remote::RemoteAppConfig(settings); }
  void Complete(Core::Remote::ConfigOrigin origin, engine::Json settings = engine::Json::object()) {
    auto handOver = engine::Engine::Current()->handOver().lock();
    handOver->Post([this, alive = alive_, origin, settings] {
      if (!*alive) return;
      config_ = Core::Remote::RemoteAppConfig(settings);
      FetchCompleted.Raise(origin);
    });
  }

  std::vector<std::string> environments;
  int fetches = 0;

 private:
  Core::Remote::RemoteConfigService* previous_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Core::Remote::RemoteAppConfig config_;
};

}  // namespace remote_testing

#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/remote/RemoteConfigService.h"
#include "platform/core/FrameHandOver.h"
#include "platform/log/Log.h"
#include "platform/registry/Json.h"
#include "services/http/HttpLimits.h"
#include "services/http/HttpReply.h"

namespace services {

// The remote-configuration service over HTTP. A fetch GETs "<base URL>/<environment>.json" on a
// worker thread and sends the attribute records as two headers, each a JSON object:
//   X-Remote-User-Attributes: {"expansionFlag":false}
//   X-Remote-App-Attributes:  {"level":0,"score":0,"appVersion":null}
// (headers rather than query parameters, so a plain static file server serves the file as is).
//
// Outcome of a fetch:
//  - HTTP 200 whose body is a JSON object: origin Remote; the body becomes the configuration
//    and replaces the environment's cache "<cache folder>/remote-config-<environment>.json";
//  - anything else (no base URL, a URL that is not http/https, an environment name outside
//    [A-Za-z0-9_-]{1,64}, refused, timed out, any other status, not JSON, not an object, larger
//    than the cap, cut short, a redirect to another scheme): the cache when there is a good one
//    (origin Cached), else an empty configuration (origin Default). A bad reply never touches the
//    cache; a failed transfer is named in one warning.
// Without a base URL nothing is sent at all: the fetch completes from the cache at once.
//
// Completion: the outcome is posted to the running engine's frame hand-over, so the new
// configuration and FetchCompleted arrive on the frame thread at the start of a later frame,
// never inside FetchConfigs. Fetches complete in the order they were made. The destructor
// cancels a transfer under way and joins the worker; outcomes not yet delivered are dropped.
class HttpRemoteConfig final : public Core::Remote::RemoteConfigService {
 public:
  struct Options {
    std::optional<std::string> baseUrl;
    // Where the cache lives (the data folder); none: no cache is read or written.
    std::optional<std::filesystem::path> cacheFolder;
    HttpLimits limits;
  };

  explicit HttpRemoteConfig(Options options);
  ~HttpRemoteConfig() override;
  HttpRemoteConfig(const HttpRemoteConfig&) = delete;
  HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

  void SetEnvironmentID(std::string environmentId) override { environment_ = std::move(environmentId); }
  const std::string& EnvironmentID() const { return environment_; }
  void FetchConfigs(const Core::Remote::UserAttributes& user, const Core::Remote::AppAttributes& app) override;
  const Core::Remote::RemoteAppConfig& AppConfig() const override { return config_; }

  const Options& options() const { return options_; }
  // The cache file of the current environment; empty without a cache folder or a safe name.
  std::filesystem::path CacheFile() const;

  static bool IsSafeEnvironmentName(std::string_view name);
  // The two attribute headers sent with a fetch.
  static std::vector<std::string> AttributeHeaders(const Core::Remote::UserAttributes& user,
                                                   const Core::Remote::AppAttributes& app);

 private:
  struct Request {
    std::string url;  // empty: no request, the cache only
    std::vector<std::string> headers;
    std::filesystem::path cacheFile;
    std::weak_ptr<engine::FrameHandOver> handOver;
  };
  struct Outcome {
    Core::Remote::ConfigOrigin origin = Core::Remote::ConfigOrigin::Default;
    engine::Json settings = engine::Json::object();
    std::vector<std::pair<engine::LogSeverity, std::string>> notes;  // logged on delivery
  };

  std::optional<std::string> RequestUrl(std::vector<std::pair<engine::LogSeverity, std::string>>& notes) const;
  static Outcome FromCache(const std::filesystem::path& cacheFile, Outcome outcome);
  Outcome Fetch(const Request& request) const;
  // What a reply (or a transfer that got none) to `request` comes to; writes the cache.
  static Outcome OutcomeOf(const Request& request, const HttpReply& reply);
  void Deliver(const std::weak_ptr<engine::FrameHandOver>& handOver, Outcome outcome);
  void Enqueue(Request request);
  void WorkerLoop();

  Options options_;
  std::string environment_;
  Core::Remote::RemoteAppConfig config_;
  // Read by delivered work: a delivery that finds it expired belongs to a service that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace services

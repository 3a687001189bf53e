/*
 * Settles each fetch into one outcome, from the server's reply or from the cache file, and applies
 * it on the frame thread. FetchConfigs collects URL, headers and cache path into a request;
 * natively one worker thread takes requests from a queue, while under Emscripten the browser's
 * fetch calls back. Both ways then run OutcomeOf and Deliver. The mutex guards the queue, and the
 * configuration needs no lock because the work posted by Deliver is what replaces it.
 */
#include "services/remote/HttpRemoteConfig.h"

#include <utility>

#include "platform/core/Engine.h"
#include "services/http/BrowserFetch.h"
#include "services/http/HttpTransfer.h"
#include "services/remote/RemoteConfigCache.h"

using Core::Remote::ConfigOrigin;

namespace services {

namespace {

constexpr std::size_t kMaxEnvironmentLength = 64;
constexpr const char* kLogPrefix = "Remote settings: ";

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(Options options) : options_(std::move(options)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
  {
    // The flag is atomic, yet it is set under the mutex: otherwise the worker could test its wait
    // condition, miss the change, and fall asleep after the notification had passed.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Without a queued request no worker was ever started, and joining a thread that is not joinable
  // would throw.
  if (worker_.joinable()) worker_.join();
  alive_.reset();  // after the join: the worker reads it while it posts
}

bool HttpRemoteConfig::IsSafeEnvironmentName(std::string_view name) {
  // The name becomes part of a file name and of a URL, so separators and dots must not get
  // through: "live-2" passes, "../live" fails at its first character.
  if (name.empty() || name.size() > kMaxEnvironmentLength) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::vector<std::string> HttpRemoteConfig::AttributeHeaders(const Core::Remote::UserAttributes& user,
                                                            const Core::Remote::AppAttributes& app) {
  const engine::Json userRecord = {{"expansionFlag", user.expansionFlag}};
  engine::Json appRecord = {{"level", app.level}, {"score", app.score}, {"appVersion", nullptr}};
  if (app.appVersion) appRecord["appVersion"] = *app.appVersion;
  const auto text = [](const engine::Json& record) {
    return record.dump(-1, ' ', true, engine::Json::error_handler_t::replace);  // ASCII only: a header line
  };
  return {"X-Remote-User-Attributes: " + text(userRecord), "X-Remote-App-Attributes: " + text(appRecord),
          "Accept: application/json"};
}

std::filesystem::path HttpRemoteConfig::CacheFile() const {
  // The empty path stands for "no cache": FromCache then skips reading and OutcomeOf skips
  // writing.
  if (!options_.cacheFolder || !IsSafeEnvironmentName(environment_)) return {};
  return *options_.cacheFolder / ("remote-config-" + environment_ + ".json");
}

std::optional<std::string> HttpRemoteConfig::RequestUrl(
    std::vector<std::pair<engine::LogSeverity, std::string>>& notes) const {
  // Having no base URL is an ordinary setup, so it leaves no note, unlike the two refusals below.
  if (!options_.baseUrl || options_.baseUrl->empty()) return std::nullopt;
  std::string base = *options_.baseUrl;
  if (HttpTransfer::SchemeOf(base).empty()) {
    notes.emplace_back(engine::LogSeverity::Warning,
                       std::string(kLogPrefix) + "the URL '" + HttpTransfer::Redacted(base) +
                           "' is not an http or https URL; nothing is fetched");
    return std::nullopt;
  }
  if (!IsSafeEnvironmentName(environment_)) {
    notes.emplace_back(engine::LogSeverity::Warning, std::string(kLogPrefix) + "the environment name '" + environment_ +
                                                         "' is not 1 to 64 letters, digits, '_' or '-'; nothing is fetched");
    return std::nullopt;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Trailing slashes are gone by now, so a base ending in "/cfg//" with environment "live" ends in
  // "/cfg/live.json".
  return base + "/" + environment_ + ".json";
}

void HttpRemoteConfig::FetchConfigs(const Core::Remote::UserAttributes& user, const Core::Remote::AppAttributes& app) {
  const engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error(std::string(kLogPrefix) + "a fetch needs a running engine to report back to; none was made");
    return;
  }
  Request request;
  request.handOver = engine->handOver();
  // The path is fixed here, on the calling thread: SetEnvironmentID may change the name before the
  // reply arrives, and the reply must go to the cache of the environment it was asked for.
  request.cacheFile = CacheFile();
  Outcome early;
  const std::optional<std::string> url = RequestUrl(early.notes);
  if (!url) {
    // Nothing to send: the outcome is known now, and is still only delivered at the next frame.
    Deliver(request.handOver, FromCache(request.cacheFile, std::move(early)));
    return;
  }
#ifdef __EMSCRIPTEN__
  // The page has no worker thread: the browser's fetch calls back between frames.
  request.url = *url;
  request.headers = AttributeHeaders(user, app);
  // The callback outlives this call, so it holds its own copy of the request, and it tests the
  // weak pointer before it uses `this`.
  BrowserFetch::Get(request.url, request.headers, options_.limits,
                    [this, alive = std::weak_ptr<bool>(alive_), request](const HttpReply& reply) {
                      if (!alive.expired()) Deliver(request.handOver, OutcomeOf(request, reply));
                    });
#else
  request.url = *url;
  request.headers = AttributeHeaders(user, app);
  Enqueue(std::move(request));
#endif
}

void HttpRemoteConfig::Enqueue(Request request) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(request));
    // The first request starts the worker, and later ones reuse it. A single thread taking from
    // the front keeps queued requests in order.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  }
  wake_.notify_one();
}

void HttpRemoteConfig::WorkerLoop() {
  while (true) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping and after each wake-up, so a request queued before
      // the wait began is not missed and a spurious wake-up does no harm.
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    // The lock is released by now, so neither FetchConfigs nor the destructor has to wait for the
    // mutex while a transfer runs.
    Outcome outcome = Fetch(request);
    // A stop during the transfer makes its result pointless, so nothing is posted.
    if (stopping_) return;
    Deliver(request.handOver, std::move(outcome));
  }
}

HttpRemoteConfig::Outcome HttpRemoteConfig::Fetch(const Request& request) const {
  // The transfer receives the address of `stopping_`, which stays valid because the destructor
  // joins the worker before the members go.
  return OutcomeOf(request, HttpTransfer(options_.limits, &stopping_).Get(request.url, request.headers));
}

HttpRemoteConfig::Outcome HttpRemoteConfig::OutcomeOf(const Request& request, const HttpReply& reply) {
  std::string failure;
  engine::Json settings;
  // The tests run from the outside in: the transfer, the status, then the body. A 404 gives "HTTP
  // 404" and its body is not parsed.
  if (!reply.completed) {
    failure = reply.error;
  } else if (reply.status != 200) {
    failure = "HTTP " + std::to_string(reply.status);
  } else if (std::optional<engine::Json> parsed = Core::Remote::RemoteAppConfig::Parse(reply.body, failure)) {
    settings = std::move(*parsed);
  } else {
    // Parse leaves a phrase without a subject, which is added here.
    failure = "the reply " + failure;
  }
  Outcome outcome;
  if (!failure.empty()) {
    outcome.notes.emplace_back(engine::LogSeverity::Warning,
                               std::string(kLogPrefix) + "fetching " + HttpTransfer::Redacted(request.url) + " failed: " + failure);
    // The outcome moves on with its note, so the fetch warning is logged ahead of one about the
    // cache.
    return FromCache(request.cacheFile, std::move(outcome));
  }
  outcome.origin = ConfigOrigin::Remote;
  outcome.settings = std::move(settings);
  std::string problem;
  // The body is stored as received. A failed write only adds a warning; the outcome stays Remote
  // with the new settings.
  if (!request.cacheFile.empty() && !RemoteConfigCache(request.cacheFile).Write(reply.body, problem))
    outcome.notes.emplace_back(engine::LogSeverity::Warning, std::string(kLogPrefix) + "the cache was not updated: " + problem);
  return outcome;
}

HttpRemoteConfig::Outcome HttpRemoteConfig::FromCache(const std::filesystem::path& cacheFile, Outcome outcome) {
  // The default is set first and gives way only to a cache that parses, while notes already in the
  // outcome are kept.
  outcome.origin = ConfigOrigin::Default;
  outcome.settings = engine::Json::object();
  if (cacheFile.empty()) return outcome;
  std::string problem;
  if (std::optional<engine::Json> cached = RemoteConfigCache(cacheFile).Read(problem)) {
    outcome.origin = ConfigOrigin::Cached;
    outcome.settings = std::move(*cached);
  } else if (!problem.empty()) {
    // An empty problem means there was no file, as before a first successful fetch, and that is
    // not worth a warning.
    outcome.notes.emplace_back(engine::LogSeverity::Warning, std::string(kLogPrefix) + problem);
  }
  return outcome;
}

void HttpRemoteConfig::Deliver(const std::weak_ptr<engine::FrameHandOver>& handOver, Outcome outcome) {
  const std::shared_ptr<engine::FrameHandOver> target = handOver.lock();
  if (!target) return;  // the engine is gone: nobody is left to tell
  // This runs later on the frame thread, so the weak pointer is tested then, not when posting. The
  // lambda is mutable because the settings are moved out of its copy.
  target->Post([this, alive = std::weak_ptr<bool>(alive_), outcome = std::move(outcome)]() mutable {
    if (alive.expired()) return;
    for (const auto& [severity, text] : outcome.notes) engine::Log::Write(severity, text);
    // The configuration is replaced before the event is raised, so a handler that calls AppConfig
    // sees the new settings.
    config_ = Core::Remote::RemoteAppConfig(std::move(outcome.settings));
    FetchCompleted.Raise(outcome.origin);
  });
}

}  // namespace services

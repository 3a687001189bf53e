#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/managers/RemoteConfig.h"
#include "services/remote/HttpRemoteConfig.h"
#include "support/FileText.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/World.h"

using Core::Remote::ConfigOrigin;
using services::HttpRemoteConfig;
using testing_support::LoopbackServer;

namespace {

constexpr const char* kCached = R"({"cached": true, "repeatStartLevelIndex": 2})";
constexpr const char* kFresh = R"({"b": 1, "a": "two", "isStatsEnabled": false})";
constexpr const char* kNew = "New settings loaded this session; update values accordingly.";
constexpr const char* kCachedLine = "No settings loaded this session; using cached values from a previous session.";
constexpr const char* kDefaultLine = "No settings loaded this session; using default values.";

// The game's boot in code: a World, the HTTP service installed with short limits (the cache in
// a fresh data folder) and a RemoteConfig that fetches before its first frame.
class RemoteFetch : public ::testing::Test {
 protected:
  void Boot(std::optional<std::string> url, std::string environment = "production") {
    HttpRemoteConfig::Options options;
    options.baseUrl = std::move(url);
    options.cacheFolder = data_.Path();
    // Short, so the stalled reply costs the suite little; long enough for a loaded machine.
    options.limits.connectTimeoutMs = 1000;
    options.limits.totalTimeoutMs = 1000;
    options.limits.maxBodyBytes = 1024;
    service_ = std::make_unique<HttpRemoteConfig>(std::move(options));
    service_->SetEnvironmentID(std::move(environment));
    service_->FetchCompleted.Add([this](ConfigOrigin origin) { origins_.push_back(origin); });
    Core::Remote::RemoteConfigService::Use(service_.get());
    remote_ = world_.Create("RemoteConfig").AddComponent<Managers::RemoteConfig>();
  }
  void TearDown() override {
    Core::Remote::RemoteConfigService::Use(nullptr);
  }
  // Frames until the outcome is in, bounded by the wall clock.
  bool RunUntilReady() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!remote_->isDataReady && std::chrono::steady_clock::now() < until) {
      world_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return remote_->isDataReady;
  }
  std::filesystem::path CacheFile() const { return data_ / "remote-config-production.json"; }
  void WriteCache(const std::string& text) const { std::ofstream(CacheFile(), std::ios::binary) << text; }
  std::vector<std::string> Infos() { return world_.log().Texts(engine::LogSeverity::Info); }

  testing_support::TempFolder data_{"pegfall-remote"};
  testing_support::World world_;
  std::unique_ptr<HttpRemoteConfig> service_;
  engine::Ref<Managers::RemoteConfig> remote_;
  std::vector<ConfigOrigin> origins_;
};

// One scripted reply of the server at /production.json.
struct Reply {
  const char* name;
  std::function<void(LoopbackServer&, const httplib::Request&, httplib::Response&)> serve;
  bool good;                // the reply is a fresh configuration
  const char* reasonPart;   // in the warning of a failed fetch
};

// An object whose member is `depth` arrays deep.
std::string Nested(std::size_t depth) { return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

std::string Oversize() {
  std::string body = "{\"padding\": \"";
  body.append(4096, 'x');
  return body + "\"}";
}

const Reply kReplies[] = {
    {"Object", [](auto&, auto&, auto& res) { res.set_content(kFresh, "application/json"); }, true, ""},
    {"NotAnObject", [](auto&, auto&, auto& res) { res.set_content("[1, 2, 3]", "application/json"); }, false,
     "not a JSON object"},
    {"BadJson", [](auto&, auto&, auto& res) { res.set_content("{\"a\": ", "application/json"); }, false, "not JSON"},
    {"NestedTooDeep", [](auto&, auto&, auto& res) { res.set_content(Nested(400), "application/json"); }, false,
     "the reply nests deeper than 64 levels"},
    {"NotFound", [](auto&, auto&, auto& res) { res.status = 404; res.set_content("{}", "application/json"); }, false,
     "HTTP 404"},
    {"ServerError", [](auto&, auto&, auto& res) { res.status = 500; res.set_content("{}", "application/json"); },
     false, "HTTP 500"},
    {"Stall", [](LoopbackServer& s, auto&, auto& res) { s.Stall(); res.set_content(kFresh, "application/json"); },
     false, "timed out"},
    {"Oversize", [](auto&, auto&, auto& res) { res.set_content(Oversize(), "application/json"); }, false,
     "larger than 1024 bytes"},
    {"ClosedEarly",
     [](auto&, auto&, auto& res) {
       res.set_content_provider(200, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
         sink.write("{\"a\": 1,", 8);
         return false;  // the connection is dropped with most of the promised body unsent
       });
     },
     false, ""},
    {"RedirectToAnotherScheme",
     [](auto&, auto&, auto& res) { res.set_redirect("ftp://127.0.0.1/production.json"); }, false, ""},
    {"RedirectToTheSameScheme", [](auto&, auto&, auto& res) { res.set_redirect("/moved.json"); }, true, ""},
};

struct FetchCase {
  const Reply* reply;
  bool cachePresent;
};

class RemoteFetchReplies : public RemoteFetch, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteFetchReplies, OriginInfoLineAndCacheFollowTheReply) {
  const FetchCase& c = GetParam();
  LoopbackServer server;
  server.server().Get("/production.json", [&](const httplib::Request& req, httplib::Response& res) {
    c.reply->serve(server, req, res);
  });
  server.server().Get("/moved.json", [](const auto&, auto& res) { res.set_content(kFresh, "application/json"); });
  ASSERT_TRUE(server.Start());
  if (c.cachePresent) WriteCache(kCached);

  Boot(server.Url());
  ASSERT_TRUE(RunUntilReady()) << "every fetch completes";
  server.Stop();

  const ConfigOrigin expected =
      c.reply->good ? ConfigOrigin::Remote : (c.cachePresent ? ConfigOrigin::Cached : ConfigOrigin::Default);
  EXPECT_EQ(origins_, std::vector<ConfigOrigin>{expected});
  const char* line = c.reply->good ? kNew : (c.cachePresent ? kCachedLine : kDefaultLine);
  EXPECT_EQ(Infos(), std::vector<std::string>{line});

  if (c.reply->good) {
    EXPECT_EQ(testing_support::FileText(CacheFile()), kFresh) << "the body replaces the cache";
    EXPECT_EQ(remote_->GetStats(), "b: 1\na: two\nisStatsEnabled: false\n");
    EXPECT_TRUE(world_.log().Warnings().empty());
  } else {
    if (c.cachePresent) EXPECT_EQ(testing_support::FileText(CacheFile()), kCached) << "a bad reply never touches the cache";
    else EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    const std::vector<std::string> warnings = world_.log().Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Remote settings: fetching " + server.Url() + "/production.json failed: ", 0), 0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find(c.reply->reasonPart), std::string::npos) << warnings[0];
    EXPECT_EQ(remote_->GetInt("repeatStartLevelIndex", -1), c.cachePresent ? 2 : -1);
  }
  // Nothing else is left in the data folder (no temporary files).
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data_.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, c.cachePresent || c.reply->good ? 1u : 0u);
}

std::vector<FetchCase> AllCases() {
  std::vector<FetchCase> cases;
  for (const Reply& reply : kReplies)
    for (bool cache : {false, true}) cases.push_back({&reply, cache});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteFetchReplies, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.reply->name) + (info.param.cachePresent ? "_Cached" : "_NoCache");
});

TEST_F(RemoteFetch, TheAttributeRecordsGoAsHeaders) {
  LoopbackServer server;
  std::string user, app;
  server.server().Get("/production.json", [&](const httplib::Request& req, httplib::Response& res) {
    user = req.get_header_value("X-Remote-User-Attributes");
    app = req.get_header_value("X-Remote-App-Attributes");
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(server.Start());
  Boot(server.Url() + "/");  // a trailing slash is not doubled
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(user, R"({"expansionFlag":false})");
  EXPECT_EQ(app, R"({"level":0,"score":0,"appVersion":null})");
  EXPECT_EQ(origins_, std::vector<ConfigOrigin>{ConfigOrigin::Remote});
}

// No request at all for these; the fetch still completes, from the cache.
TEST_F(RemoteFetch, NoUrlAnotherSchemeOrAnUnsafeEnvironmentSendNothing) {
  struct Case {
    std::optional<std::string> url;
    std::string environment;
    bool cached;
    const char* warning;  // empty: none
  };
  LoopbackServer server;
  std::atomic<int> requests{0};
  server.server().Get(R"(.*)", [&](const auto&, auto& res) {
    ++requests;
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(server.Start());
  const Case cases[] = {
      {std::nullopt, "production", true, ""},
      {std::nullopt, "production", false, ""},
      {"file:///etc", "production", true, "is not an http or https URL"},
      {server.Url(), "../../etc/passwd", false, "is not 1 to 64 letters, digits, '_' or '-'"},
      {server.Url(), "", false, "is not 1 to 64 letters"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(CacheFile());
    if (c.cached) WriteCache(kCached);
    origins_.clear();
    world_.log().Clear();
    if (remote_) world_.scene().DestroyImmediate(remote_->gameObject());
    Boot(c.url, c.environment);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(origins_, std::vector<ConfigOrigin>{c.cached ? ConfigOrigin::Cached : ConfigOrigin::Default});
    const std::vector<std::string> warnings = world_.log().Warnings();
    if (*c.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
  EXPECT_EQ(requests.load(), 0);
}

// A password or key in the configured URL is sent, and never written to the log.
TEST_F(RemoteFetch, ACredentialInTheUrlIsNeverLogged) {
  LoopbackServer server;
  std::string authorization;
  server.server().Get("/production.json", [&](const httplib::Request& req, httplib::Response& res) {
    authorization = req.get_header_value("Authorization");
    res.status = 503;
  });
  ASSERT_TRUE(server.Start());
  const std::string port = std::to_string(server.Port());
  const struct {
    std::string url;
    std::string shown;
  } cases[] = {
      {"http://player:hunter2@127.0.0.1:" + port, "fetching http://***@127.0.0.1:" + port + "/production.json failed"},
      {"ftp://player:hunter2@127.0.0.1:" + port, "the URL 'ftp://***@127.0.0.1:" + port + "' is not an http"},
  };
  for (const auto& c : cases) {
    world_.log().Clear();
    if (remote_) world_.scene().DestroyImmediate(remote_->gameObject());
    Boot(c.url);
    ASSERT_TRUE(RunUntilReady());
    const std::vector<std::string> warnings = world_.log().Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.url;
    EXPECT_NE(warnings[0].find(c.shown), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("hunter2"), std::string::npos) << warnings[0];
  }
  EXPECT_EQ(authorization, "Basic cGxheWVyOmh1bnRlcjI=") << "the credential itself still goes to the server";
}

// A server that redirects to another host gets its settings fetched from there, but the
// credential of the configured URL stays with the host it was given for.
TEST_F(RemoteFetch, ARedirectToAnotherHostCarriesNoCredential) {
  LoopbackServer elsewhere;
  std::string authorization = "none yet";
  elsewhere.server().Get("/production.json", [&](const httplib::Request& req, httplib::Response& res) {
    authorization = req.get_header_value("Authorization");
    res.set_content(kFresh, "application/json");
  });
  ASSERT_TRUE(elsewhere.Start());
  LoopbackServer server;
  server.server().Get("/production.json", [&](const auto&, auto& res) {
    res.set_redirect("http://localhost:" + std::to_string(elsewhere.Port()) + "/production.json");
  });
  ASSERT_TRUE(server.Start());
  Boot("http://player:hunter2@127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(origins_, std::vector<ConfigOrigin>{ConfigOrigin::Remote});
  EXPECT_EQ(authorization, "");
}

TEST_F(RemoteFetch, TheCompletionArrivesAtTheNextFrameNeverInsideTheFetch) {
  Boot(std::nullopt);
  world_.Step();  // RemoteConfig fetched before its first frame
  EXPECT_TRUE(origins_.empty()) << "not within the frame that fetched";
  service_->FetchConfigs({}, {});
  EXPECT_TRUE(origins_.empty()) << "not inside the fetch call";
  world_.Step();
  EXPECT_EQ(origins_.size(), 2u) << "both at the start of the next frame, in order";
  EXPECT_TRUE(remote_->isDataReady);
}

// A cache that is not settings: named with what is wrong, left as it is, not used; the overlay's
// listing of the (empty) settings still works.
TEST_F(RemoteFetch, ACorruptCacheIsNamedLeftAloneAndNotUsed) {
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"{\"half\": ", "is not JSON"},
      {"[\"an\", \"array\"]", "is not a JSON object"},
      {Nested(100000), "nests deeper than 64 levels"},  // would run past the stack once written out
  };
  for (const auto& c : cases) {
    WriteCache(c.text);
    origins_.clear();
    world_.log().Clear();
    if (remote_) world_.scene().DestroyImmediate(remote_->gameObject());
    Boot(std::nullopt);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(origins_, std::vector<ConfigOrigin>{ConfigOrigin::Default}) << c.problem;
    const std::vector<std::string> warnings = world_.log().Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.problem;
    EXPECT_NE(warnings[0].find("the cache " + CacheFile().string() + " " + c.problem), std::string::npos) << warnings[0];
    EXPECT_EQ(remote_->GetStats(), "");
    EXPECT_EQ(testing_support::FileText(CacheFile()), c.text) << c.problem;
  }
}

// A fetch stalled on a server with a long time-out: destroying the service cancels it at once,
// and the engine going first means its outcome is dropped, not delivered.
TEST(RemoteFetchShutdown, DestroyingTheServiceOrTheEngineMidFetchNeitherWaitsNorDelivers) {
  LoopbackServer server;
  std::atomic<int> requests{0};
  server.server().Get("/production.json", [&](const auto&, auto& res) {
    ++requests;
    server.Stall();
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(server.Start());
  HttpRemoteConfig::Options options;
  options.baseUrl = server.Url();
  options.limits.totalTimeoutMs = 20000;
  int completions = 0;
  const auto began = std::chrono::steady_clock::now();
  {
    auto world = std::make_unique<testing_support::World>();
    HttpRemoteConfig service(options);
    service.SetEnvironmentID("production");
    service.FetchCompleted.Add([&](ConfigOrigin) { ++completions; });
    service.FetchConfigs({}, {});
    for (int i = 0; i < 500 && requests == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(requests.load(), 1);
    world.reset();  // the engine goes while the fetch is out; then the service
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(seconds, 5.0) << "the service's destructor cancels the transfer instead of waiting 20 s for it";
  EXPECT_EQ(completions, 0);
}

}  // namespace

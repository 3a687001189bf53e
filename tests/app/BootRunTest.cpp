// Headless runs of the executable's code through the boot scene, against loopback servers the
// tests start: the three origins of the remote settings and a server that never answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

constexpr double kMinimumWait = 4;  // the boot scene's
constexpr double kFetchTimeout = 3;  // assets/settings/Services.json
// Indexed by the run's origin number, the same one the summary reports as "origin": 0 for
// defaults, 1 for cached values, 2 for newly fetched ones. Reordering the entries would make
// ExpectBootLine look for the wrong line.
const char* const kLines[] = {
    "No settings loaded this session; using default values.",
    "No settings loaded this session; using cached values from a previous session.",
    "New settings loaded this session; update values accordingly.",
};

std::filesystem::path RemoteFolder() { return std::filesystem::path(PEGFALL_SOURCE_DIR) / "assets" / "remote"; }

// Each Run builds a new App on the same temporary data folder, so a cache written by one run in a
// test is there for the next. Each test gets its own fixture and so starts with no cache.
class BootRun : public ::testing::Test {
 protected:
  // A headless run of one second of play; the summary's boot record, with the run's info lines.
  Json Run(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", Data().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    const CommandLine options = CommandLine::Parse(args, error);
    EXPECT_TRUE(error.empty()) << error;
    // ExpectBootLine must see the lines of the latest run alone; a test with two runs would
    // otherwise count two boot lines.
    log_.Clear();
    std::ostringstream out, err;
    EXPECT_EQ(App(options, out, err).Run(), 0) << err.str();
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // The summary is the last line printed. With the trailing newlines gone, the last '\n' left is
    // the one before it; if there is none, npos + 1 wraps to 0 and the whole text is parsed.
    return Json::parse(text.substr(text.rfind('\n') + 1))["boot"];
  }
  // Exactly one of the three boot lines was logged: this one.
  void ExpectBootLine(int origin) {
    // Counts matches against all three texts, so a run that logs two different boot lines, or one
    // twice, fails even if the expected one is among them.
    int said = 0;
    for (const std::string& line : log_.Texts(engine::LogSeverity::Info))
      for (const char* boot : kLines) said += line == boot;
    EXPECT_EQ(said, 1);
    const std::vector<std::string> infos = log_.Texts(engine::LogSeverity::Info);
    EXPECT_NE(std::find(infos.begin(), infos.end(), kLines[origin]), infos.end()) << kLines[origin];
  }
  std::filesystem::path Data() const { return temp_ / "data"; }
  std::filesystem::path Cache() const { return Data() / "remote-config-production.json"; }

  testing_support::LogCapture log_;
  testing_support::TempFolder temp_{"pegfall-boot"};
};

TEST_F(BootRun, WithoutAUrlTheDefaultsApplyAndTheMainSceneOpensAtTheMinimum) {
  const Json boot = Run({});
  ExpectBootLine(0);
  EXPECT_EQ(boot["origin"], 0);
  EXPECT_GE(boot["mainSceneRequestedAt"].get<double>(), kMinimumWait);
  // With no URL there is no fetch to wait for, so the upper bound sits just above the minimum, at
  // 4.05 s.
  EXPECT_LT(boot["mainSceneRequestedAt"].get<double>(), kMinimumWait + 0.05) << "no wait past the minimum";
  EXPECT_FALSE(std::filesystem::exists(Cache()));
}

TEST_F(BootRun, FreshSettingsAreCachedAndServeTheNextRunWhenTheServerIsGone) {
  // Declared outside the block because the second run asks the same address after the server
  // object has been destroyed.
  int port = 0;
  {
    testing_support::LoopbackServer server;
    ASSERT_TRUE(server.server().set_mount_point("/", RemoteFolder().string()));
    ASSERT_TRUE(server.Start());
    port = server.Port();
    const Json boot = Run({"--remote-config-url", server.Url()});
    ExpectBootLine(2);
    EXPECT_EQ(boot["origin"], 2);
    EXPECT_GE(boot["mainSceneRequestedAt"].get<double>(), kMinimumWait);
    // Compares the whole text: the cache is the served document unchanged, not a rewritten form of
    // it.
    EXPECT_EQ(testing_support::FileText(Cache()), testing_support::FileText(RemoteFolder() / "production.json"));
  }
  const Json boot = Run({"--remote-config-url", "http://127.0.0.1:" + std::to_string(port)});
  ExpectBootLine(1);
  EXPECT_EQ(boot["origin"], 1);
  EXPECT_GE(boot["mainSceneRequestedAt"].get<double>(), kMinimumWait);
  EXPECT_EQ(testing_support::FileText(Cache()), testing_support::FileText(RemoteFolder() / "production.json")) << "the cache outlives a failed fetch";
}

TEST_F(BootRun, AServerThatNeverAnswersCostsTheTimeOutAndNoMore) {
  testing_support::LoopbackServer server;
  // The pattern matches any GET path, so the stall does not depend on which settings file the run
  // asks for.
  server.server().Get(R"(.*)", [&](const auto&, auto& res) {
    server.Stall();
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(server.Start());
  const Json boot = Run({"--remote-config-url", server.Url()});
  // Origin 0 rather than 1, because this test's data folder holds no cache from an earlier run.
  ExpectBootLine(0);
  EXPECT_EQ(boot["origin"], 0);
  const double requested = boot["mainSceneRequestedAt"].get<double>();
  EXPECT_GE(requested, kMinimumWait);
  // Leaves room for the minimum and the time-out to run one after the other: 4 + 3 + 0.5 = 7.5 s
  // of game time. The wall-clock limit below is 8 s.
  EXPECT_LE(requested, kMinimumWait + kFetchTimeout + 0.5) << "the game clock keeps to the wall clock while waiting";
  const double wall = boot["mainSceneLoadedAfterWallSeconds"].get<double>();
  EXPECT_GE(wall, kFetchTimeout - 0.1) << "it did wait for the time-out";
  EXPECT_LE(wall, kMinimumWait + kFetchTimeout + 1);
}

}  // namespace

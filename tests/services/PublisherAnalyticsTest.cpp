#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/analytics/DesignEvents.h"
#include "services/analytics/PublisherAnalytics.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using Core::Analytics::DesignEvents;

namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct PublisherAnalyticsTest : testing::Test {
  void SetUp() override { previous = DesignEvents::Use(nullptr); }
  void TearDown() override { DesignEvents::Use(previous); }

  testing_support::LogCapture log;
  testing_support::TempFolder folder{"pegfall-analytics"};
  Core::Analytics::DesignEventSink* previous = nullptr;
};

TEST_F(PublisherAnalyticsTest, EachEventIsOneJsonLineWithNameValueAndTime) {
  const std::filesystem::path file = folder.Path() / "design_events.jsonl";
  PublisherAnalytics analytics(file);
  double clock = 12.5;
  analytics.SetClock([&] { return clock; });
  EXPECT_TRUE(analytics.Track("Upgrade: Ball", 1));
  clock = 30.25;
  EXPECT_TRUE(analytics.Track("Upgrade: \"Board\"", 1.1f));

  const std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"name":"Upgrade: Ball","value":1.0,"time":12.5})");
  const nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["name"], "Upgrade: \"Board\"") << "quotes in a name are escaped";
  EXPECT_NE(lines[1].find(R"("value":1.1,)"), std::string::npos) << lines[1] << ": the float as written, not widened";
  EXPECT_EQ(second["time"], 30.25);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PublisherAnalyticsTest, AnExistingFileIsAppendedTo) {
  const std::filesystem::path file = folder.Path() / "events.jsonl";
  std::ofstream(file) << R"({"name":"earlier","value":1.0,"time":0.0})" << '\n';
  PublisherAnalytics analytics(file);
  analytics.SetClock([] { return 2.0; });
  analytics.Track("Upgrade: Income", 3);
  EXPECT_EQ(LinesOf(file), (std::vector<std::string>{R"({"name":"earlier","value":1.0,"time":0.0})",
                                                      R"({"name":"Upgrade: Income","value":3.0,"time":2.0})"}));
}

TEST_F(PublisherAnalyticsTest, AnUnwritableFileWarnsOnceAndLaterEventsStillGoWhereTheyCan) {
  struct Case {
    const char* what;
    std::filesystem::path file;
  };
  const std::filesystem::path missingFolder = folder.Path() / "missing" / "events.jsonl";
  for (const Case& c : {Case{"no path", {}}, Case{"missing folder", missingFolder},
                        Case{"a folder, not a file", folder.Path()}}) {
    SCOPED_TRACE(c.what);
    log.Clear();
    PublisherAnalytics analytics(c.file);
    EXPECT_FALSE(analytics.Track("Upgrade: Ball", 1));
    EXPECT_FALSE(analytics.Track("Upgrade: Ball", 2));
    EXPECT_FALSE(analytics.Track("Upgrade: Board", 1));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("Publisher analytics: design events are dropped"), std::string::npos);
    if (!c.file.empty()) {
      EXPECT_NE(log.Warnings()[0].find(c.file.string()), std::string::npos) << "names the file";
    }

    // The app points it at a good file later: events are written again.
    const std::filesystem::path good = folder.Path() / "good.jsonl";
    std::filesystem::remove(good);
    analytics.SetFilePath(good);
    EXPECT_TRUE(analytics.Track("Upgrade: Income", 1));
    EXPECT_EQ(LinesOf(good).size(), 1u);
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
}

TEST_F(PublisherAnalyticsTest, InstalledItReceivesTheGamesEventsAndTakesItselfOutWhenDestroyed) {
  const std::filesystem::path file = folder.Path() / "events.jsonl";
  {
    PublisherAnalytics analytics(file);
    analytics.SetClock([] { return 1.0; });
    analytics.Install();
    EXPECT_TRUE(analytics.IsInstalled());
    DesignEvents::Track("Upgrade: Ball", 1);
  }
  EXPECT_EQ(DesignEvents::Current(), nullptr) << "no dangling sink after the client is gone";
  DesignEvents::Track("Upgrade: Ball", 2);  // dropped with an info line, not a crash
  EXPECT_EQ(LinesOf(file), std::vector<std::string>{R"({"name":"Upgrade: Ball","value":1.0,"time":1.0})"});
}

TEST_F(PublisherAnalyticsTest, DestroyingAClientThatIsNotInstalledLeavesTheInstalledOneAlone) {
  PublisherAnalytics installed(folder.Path() / "a.jsonl");
  installed.Install();
  { PublisherAnalytics other(folder.Path() / "b.jsonl"); }
  EXPECT_TRUE(installed.IsInstalled());
}

}  // namespace

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/events/EventPipeline.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using services::EventPipeline;

namespace {

// A collector URL that cannot be used is named in the warning without its password or key.
TEST(EventPipeline, AnUnusableCollectorUrlIsNamedWithoutItsCredentials) {
  testing_support::TempFolder data{"pegfall-pipeline"};
  const struct {
    std::optional<std::filesystem::path> folder;
    const char* url;
    const char* shown;
  } cases[] = {
      {data.Path(), "ftp://player:hunter2@127.0.0.1/events?key=hunter2", "'ftp://***@127.0.0.1/events?***'"},
      {std::nullopt, "http://player:hunter2@127.0.0.1/events", "sent to http://***@127.0.0.1/events"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    EventPipeline::Options options;
    options.dataFolder = c.folder;
    options.collector.emplace();
    options.collector->url = c.url;
    EventPipeline pipeline(std::move(options));
    EXPECT_EQ(pipeline.collector(), nullptr) << c.url;
    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u) << c.url;
    EXPECT_NE(warnings[0].find(c.shown), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("hunter2"), std::string::npos) << warnings[0];
  }
}

}  // namespace

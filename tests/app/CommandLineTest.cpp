#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "support/TempFolder.h"

namespace {

TEST(CommandLine, ParsesFlagsAndNamesWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--headless", "--frames", "10", "--seed", "7", "--data-dir", "/tmp/x"}, ""},
      {{"--seconds", "2.5", "--autoplay"}, ""},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "--frames needs a whole number of frames, 0 or more (got 'ten')"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, 0 or more (got '-3')"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds, 0 or more (got 'nan')"},
      {{"--seed", "1x"}, "--seed needs a whole number, 0 or more (got '1x')"},
      {{"--fly"}, "Unknown flag '--fly' (see --help)"},
  };
  for (const Case& c : cases) {
    std::string error;
    CommandLine::Parse(c.args, error);
    EXPECT_EQ(error, c.error) << c.args.front();
  }
  std::string error;
  const CommandLine parsed =
      CommandLine::Parse({"--headless", "--frames", "10", "--seed", "7", "--data-dir", "/tmp/x"}, error);
  EXPECT_TRUE(parsed.headless);
  EXPECT_EQ(parsed.frames, 10);
  EXPECT_EQ(parsed.seed, 7u);
  EXPECT_EQ(parsed.dataDir, "/tmp/x");
}

TEST(App, HeadlessRunOfAnEmptySceneSaysWhatItDid) {
  testing_support::TempFolder folder;
  std::string error;
  const CommandLine options = CommandLine::Parse(
      {"--headless", "--seconds", "1", "--data-dir", (folder.Path() / "data").string()}, error);
  ASSERT_TRUE(error.empty());
  std::ostringstream out, err;
  EXPECT_EQ(App(options, out, err).Run(), 0);
  EXPECT_EQ(out.str(), "Ran 60 frames headless on an empty scene.\n");
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "prefs.sqlite3"))
      << "the data folder and its store are made on first run";
}

}  // namespace

// --trace-file on a whole headless run: one line a game second from the main scene's load, and
// a closing line at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

TEST(PlayTrace, ARunWritesOneLineEachGameSecondAfterTheBootAndOneAtTheEnd) {
  testing_support::TempFolder folder;
  const auto trace = folder / "trace.jsonl";
  const RunResult run = RunApp({"--headless", "--autoplay", "--seconds", "3", "--data-dir", (folder / "data").string(),
                                "--trace-file", trace.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::ifstream in(trace);
  std::vector<double> times;
  for (std::string line; std::getline(in, line);) times.push_back(nlohmann::json::parse(line)["t"].get<double>());
  ASSERT_GE(times.size(), 3u);
  const std::string summary = run.out.substr(0, run.out.find_last_not_of('\n') + 1);
  const double loaded = nlohmann::json::parse(summary.substr(summary.rfind('\n') + 1))["boot"]["mainSceneLoadedAt"];
  EXPECT_NEAR(times.front(), loaded, 0.05) << "the first line is written at the main scene's first frame";
  // Every line but the closing one sits on its own game second: none crowd in while the clock
  // catches up with the boot scene's seconds.
  for (std::size_t i = 1; i + 1 < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], 0.5) << "line " << i;
    EXPECT_NEAR(times[i], std::round(times[i]), 1.0 / 60 + 1e-6) << "line " << i;
  }
  EXPECT_EQ(times.size(), 5u) << "the first frame, three whole seconds and the end";
}

// Lines that cannot be written (a full disk) are not a trace: the file is named and the run
// ends with 1, however well it played.
TEST(PlayTrace, ATraceThatDoesNotFitOnTheDiskIsNamedAndTheRunEndsWith1) {
  testing_support::TempFolder folder;
  testing_support::SmallDisk disk(folder / "small");
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto trace = disk.Path() / "trace.jsonl";
  disk.Fill();
  const RunResult run = RunApp({"--headless", "--seconds", "2", "--data-dir", (folder / "data").string(), "--trace-file",
                                trace.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "pegfall: the trace file " + trace.string() + " could not be written in full\n");
  EXPECT_EQ(run.out.rfind("Played ", 0), 0u) << "the run itself played:\n" << run.out;
}

}  // namespace

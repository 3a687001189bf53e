#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/window/ScopedEnvironment.h"
#include "support/LogCapture.h"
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
      {{"--fps", "-1", "--state-file", "s.json", "--screenshot", "p.png"}, ""},
      {{"--fps", "0"}, "--fps needs a whole number of frames a second from 1 to 1000, or -1 for as fast as vsync allows (got '0')"},
      {{"--fps", "1001"}, "--fps needs a whole number of frames a second from 1 to 1000, or -1 for as fast as vsync allows (got '1001')"},
      {{"--tap-pace", "2", "--autoplay"}, ""},
      {{"--tap-pace"}, "--tap-pace needs a number of taps a second"},
      {{"--tap-pace", "0.5"}, "--tap-pace needs a number of taps a second from 1 to 4 (got '0.5')"},
      {{"--tap-pace", "4.5"}, "--tap-pace needs a number of taps a second from 1 to 4 (got '4.5')"},
      {{"--tap-pace", "nan"}, "--tap-pace needs a number of taps a second from 1 to 4 (got 'nan')"},
      {{"--state-file"}, "--state-file needs a value"},
      {{"--collector-url"}, "--collector-url needs a value"},
      {{"--fly"}, "Unknown flag '--fly' (see --help)"},
      {{"--test-level", "0", "--list-actions", "Main"}, ""},
      {{"--test-level", "-1"}, ""},
      {{"--test-level", "-2"}, "--test-level needs the entry of the level order to play, 0 or more, or -1 (got '-2')"},
      {{"--test-level", "x"}, "--test-level needs the entry of the level order to play, 0 or more, or -1 (got 'x')"},
      {{"--list-actions"}, "--list-actions needs a scene name"},
      {{"--mute", "--volume", "0.25", "--script", "run.jsonl"}, ""},
      {{"--volume", "1.5"}, "--volume needs a number from 0 to 1 (got '1.5')"},
      {{"--volume", "-0"}, ""},
      {{"--volume", "loud"}, "--volume needs a number from 0 to 1 (got 'loud')"},
      {{"--script"}, "--script needs a value"},
      {{"--serve-web"}, ""},
      {{"--serve-web", "0"}, ""},
      {{"--serve-web", "--mute"}, ""},
      {{"--serve-web", "65536"}, "--serve-web needs a port number from 0 to 65535 (got '65536')"},
      {{"--serve-web", "-1"}, "--serve-web needs a port number from 0 to 65535 (got '-1')"},
      {{"--serve-web", "web"}, "--serve-web needs a port number from 0 to 65535 (got 'web')"},
      // A value left out before the next flag: the flag is not taken for a file, scene or URL.
      {{"--state-file", "--headless", "--frames", "3"}, "--state-file needs a value, not the flag '--headless'"},
      {{"--trace-file", "--seconds", "2"}, "--trace-file needs a value, not the flag '--seconds'"},
      {{"--data-dir", "--autoplay"}, "--data-dir needs a value, not the flag '--autoplay'"},
      {{"--scene", "--mute"}, "--scene needs a scene name, not the flag '--mute'"},
      {{"--list-actions", "--help"}, "--list-actions needs a scene name, not the flag '--help'"},
      {{"--remote-config-url", "--collector-url", "http://127.0.0.1:9"},
       "--remote-config-url needs a value, not the flag '--collector-url'"},
      {{"--state-file", "-state.json", "--screenshot", "./--last.png"}, ""},
      // Given twice, only one value could count: the other file would silently not be written.
      {{"--state-file", "a.json", "--headless", "--state-file", "b.json"},
       "--state-file is given twice ('a.json' and 'b.json'): give it once"},
      {{"--frames", "10", "--frames", "10"}, "--frames is given twice ('10' and '10'): give it once"},
      {{"--headless", "--mute", "--headless"}, ""},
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
  EXPECT_EQ(parsed.fps, std::nullopt);
  EXPECT_EQ(parsed.tapPace, std::nullopt);
  EXPECT_EQ(CommandLine::Parse({"--tap-pace", "1.5"}, error).tapPace, 1.5);
  const CommandLine window = CommandLine::Parse({"--fps", "30", "--state-file", "s.json", "--screenshot", "p.png"}, error);
  EXPECT_FALSE(window.headless);
  EXPECT_EQ(window.fps, 30);
  EXPECT_EQ(window.stateFile, "s.json");
  EXPECT_EQ(window.screenshot, "p.png");
  const CommandLine services = CommandLine::Parse(
      {"--remote-config-url", "http://127.0.0.1:8000", "--collector-url", "http://127.0.0.1:9000/events"}, error);
  EXPECT_EQ(services.remoteConfigUrl, "http://127.0.0.1:8000");
  EXPECT_EQ(services.collectorUrl, "http://127.0.0.1:9000/events");
  const CommandLine tools = CommandLine::Parse({"--test-level", "3", "--list-actions", "Levels"}, error);
  EXPECT_EQ(tools.testLevel, 3);
  EXPECT_EQ(tools.listActions, "Levels");
  EXPECT_FALSE(window.mute);
  const CommandLine quiet = CommandLine::Parse({"--mute", "--volume", "0.25", "--script", "run.jsonl"}, error);
  EXPECT_TRUE(quiet.mute);
  EXPECT_EQ(quiet.volume, 0.25f);
  EXPECT_EQ(quiet.script, "run.jsonl");
  EXPECT_EQ(quiet.serveWebPort, std::nullopt);
  EXPECT_EQ(CommandLine::Parse({"--serve-web"}, error).serveWebPort, CommandLine::kDefaultWebPort);
  const CommandLine serve = CommandLine::Parse({"--serve-web", "9001", "--mute"}, error);
  EXPECT_EQ(serve.serveWebPort, 9001);
  EXPECT_TRUE(serve.mute);
}

// Numbers that do not fit what they count, an empty data folder and one file named twice among
// the outputs and the script are refused before anything runs: one line naming the flag and the
// value, and exit code 2.
TEST(App, ACommandLineThatCannotRunIsRefusedWithUsageErrorAndNothingRuns) {
  testing_support::TempFolder folder;
  const std::string data = (folder.Path() / "data").string();
  const std::string out = (folder.Path() / "out.json").string();
  std::ofstream(out) << "kept";
  std::filesystem::create_symlink(out, folder.Path() / "link.json");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--seconds", "4e7"}, "--seconds: '4e7' is longer than a run can last (at most 35000000 seconds)"},
      {{"--seconds", "1e400"}, "--seconds needs a number of seconds, 0 or more (got '1e400')"},
      {{"--seconds", "inf"}, "--seconds needs a number of seconds, 0 or more (got 'inf')"},
      {{"--seconds", "-0.5"}, "--seconds needs a number of seconds, 0 or more (got '-0.5')"},
      {{"--frames", "2147483648"}, "--frames: '2147483648' is more frames than a run can have (at most 2147483647)"},
      {{"--frames", "-99999999999"}, "--frames needs a whole number of frames, 0 or more (got '-99999999999')"},
      {{"--fps", "99999999999"},
       "--fps needs a whole number of frames a second from 1 to 1000, or -1 for as fast as vsync allows (got "
       "'99999999999')"},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is too large (at most 18446744073709551615)"},
      {{"--seed", "-1"}, "--seed needs a whole number, 0 or more (got '-1')"},
      {{"--data-dir", ""}, "--data-dir needs a folder name (got '')"},
      {{"--state-file", out, "--screenshot", out},
       "--state-file and --screenshot name the same file ('" + out + "' and '" + out + "'): give each its own"},
      {{"--screenshot", (folder.Path() / "." / "out.json").string(), "--state-file", out},
       "--state-file and --screenshot name the same file"},
      {{"--screenshot", (folder.Path() / "link.json").string(), "--state-file", out},
       "--state-file and --screenshot name the same file"},
      {{"--screenshot", (folder.Path() / "new.png").string(), "--state-file", (folder.Path() / "sub" / ".." / "new.png").string()},
       "--state-file and --screenshot name the same file"},
      {{"--trace-file", out, "--state-file", out}, "--state-file and --trace-file name the same file"},
      {{"--screenshot", out, "--trace-file", (folder.Path() / "link.json").string()},
       "--screenshot and --trace-file name the same file"},
      {{"--script", out, "--state-file", out}, "--state-file and --script name the same file"},
      {{"--trace-file", out, "--script", (folder.Path() / "." / "out.json").string()},
       "--trace-file and --script name the same file"},
      // The data folder holds the store of the player's progress.
      {{"--state-file", data + "/prefs.sqlite3"},
       "--state-file: '" + data + "/prefs.sqlite3' is in the data folder " + data +
           ", where the game keeps the player's progress: give a file outside it"},
      {{"--screenshot", (folder.Path() / "data" / "sub" / ".." / "shot.png").string()}, "--screenshot: '"},
      {{"--trace-file", data + "/events.sqlite3"}, "--trace-file: '" + data + "/events.sqlite3' is in the data folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "3", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream output, err;
    EXPECT_EQ(App::Main(args, output, err), App::kUsageError) << c.message;
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("pegfall: " + c.message, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(output.str().empty()) << output.str();
  }
  EXPECT_FALSE(std::filesystem::exists(data)) << "nothing ran";
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");

  // The largest values that fit are taken as they are.
  std::string error;
  const CommandLine longest = CommandLine::Parse({"--seconds", "35000000", "--seed", "18446744073709551615"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(longest.seconds, 35000000.0);
  EXPECT_EQ(longest.seed, 18446744073709551615u);
}

TEST(CommandLine, TheUsageNamesEveryFlagAndTheWindowsControls) {
  const std::string usage = CommandLine::Usage();
  for (const char* flag : {"--headless", "--frames", "--seconds", "--autoplay", "--fps", "--tap-pace", "--seed", "--data-dir",
                           "--screenshot", "--remote-config-url", "--collector-url", "--state-file", "--list-actions",
                           "--test-level", "--script", "--mute", "--volume", "--trace-file", "--help", "--version", "Escape"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// The last line of a run's output: the summary's JSON object.
nlohmann::ordered_json LastLineJson(const std::string& out) {
  std::string text = out;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return nlohmann::ordered_json::parse(text.substr(text.rfind('\n') + 1));
}

int RunApp(const std::vector<std::string>& args, std::ostringstream& out, std::ostringstream& err) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  EXPECT_TRUE(error.empty()) << error;
  return App(options, out, err).Run();
}

TEST(App, AHeadlessRunPlaysTheMainSceneAndEndsWithItsSummary) {
  testing_support::TempFolder folder;
  const std::string data = (folder.Path() / "data").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunApp({"--headless", "--seconds", "1", "--data-dir", data}, out, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "prefs.sqlite3"))
      << "the data folder and its store are made on first run";
  const auto summary = LastLineJson(out.str());
  EXPECT_EQ(summary["money"], 0);
  EXPECT_EQ(summary["supply"], 2);
  EXPECT_EQ(summary["inFlight"], 0);
  EXPECT_EQ(summary["dropped"], 0);
  EXPECT_EQ(summary["levels"]["Board"], 1);
  EXPECT_EQ(summary["purchases"]["total"], 0);
  EXPECT_EQ(summary["catches"]["perCatcher"].size(), 5u) << "the first board's catchers, left to right";
  for (const char* key : {"returned", "wallSeconds"}) EXPECT_TRUE(summary.contains(key)) << key;
  EXPECT_EQ(out.str().rfind("Played ", 0), 0u) << "readable lines come first:\n" << out.str();
}

// Standard output that takes nothing (a full disk behind it): the summary is lost, and the run
// says so and ends with 1.
TEST(App, ASummaryThatCannotBePrintedFailsTheRun) {
  testing_support::TempFolder folder;
  std::string error;
  const CommandLine options =
      CommandLine::Parse({"--headless", "--frames", "2", "--data-dir", (folder.Path() / "d").string()}, error);
  std::ostream broken(nullptr);  // every write fails
  std::ostringstream err;
  EXPECT_EQ(App(options, broken, err).Run(), 1);
  EXPECT_EQ(err.str(), "pegfall: the summary could not be written to the standard output\n");
}

// --frames and --seconds together: the one reached first ends the run, headless as in the window.
TEST(App, WithBothFramesAndSecondsTheLimitReachedFirstEndsAHeadlessRun) {
  testing_support::TempFolder folder;
  const struct {
    std::vector<std::string> limits;
    double seconds;  // of the main scene
  } cases[] = {
      {{"--frames", "12", "--seconds", "5"}, 12.0 / 60},
      {{"--seconds", "0.5", "--frames", "600"}, 0.5},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", (folder.Path() / "d").string()};
    args.insert(args.end(), c.limits.begin(), c.limits.end());
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(args, out, err), 0) << err.str();
    const auto summary = LastLineJson(out.str());
    EXPECT_NEAR(summary["gameSeconds"].get<double>() - summary["boot"]["mainSceneLoadedAt"].get<double>(), c.seconds,
                1.5 / 60)
        << c.limits.front();
  }
}

// Without a display the run says so in one line, then plays headless what was asked for.
TEST(App, AutoplayDropsBallsAndWithoutADisplayTheRunSaysSoInOneLine) {
  window_testing::ScopedEnvironment env;
  env.TakeTheDisplayAway();
  testing_support::TempFolder folder;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp({"--seconds", "8", "--autoplay", "--seed", "3", "--data-dir", (folder.Path() / "d").string()},
                   out, err),
            0)
      << err.str();
  const std::string first = out.str().substr(0, out.str().find('\n') + 1);
  EXPECT_EQ(first.rfind("pegfall: no display (", 0), 0u) << out.str();
  EXPECT_NE(first.find("): running headless instead.\n"), std::string::npos) << first;
  EXPECT_EQ(out.str().find("no display", first.size()), std::string::npos) << "said once:\n" << out.str();
  EXPECT_EQ(out.str().find("main scene ready"), std::string::npos);
  const auto summary = LastLineJson(out.str());
  // The eight seconds are played in the main scene, after the boot splash.
  EXPECT_NEAR(summary["gameSeconds"].get<double>() - summary["boot"]["mainSceneLoadedAt"].get<double>(), 8.0, 0.1);
  EXPECT_GE(summary["dropped"].get<int>(), 2);
  EXPECT_GE(summary["catches"]["total"].get<int>(), 1);
  EXPECT_GE(summary["moneyGains"].get<int>(), 1) << "catches paid (the wallet may have gone on a purchase)";
}

TEST(App, WithNoFlagsAndNoDisplayItPlaysAMinuteOfAutoplay) {
  window_testing::ScopedEnvironment env;
  env.TakeTheDisplayAway();
  testing_support::TempFolder folder;
  std::ostringstream out, err;
  ASSERT_EQ(RunApp({"--data-dir", (folder.Path() / "d").string()}, out, err), 0) << err.str();
  const std::string first = out.str().substr(0, out.str().find('\n') + 1);
  EXPECT_EQ(first.rfind("pegfall: no display (", 0), 0u) << out.str();
  EXPECT_NE(first.find("): running a headless autoplay session of 60 game seconds instead.\n"), std::string::npos)
      << first;
  const auto summary = LastLineJson(out.str());
  EXPECT_NEAR(summary["gameSeconds"].get<double>() - summary["boot"]["mainSceneLoadedAt"].get<double>(), 60.0, 0.05);
  EXPECT_GT(summary["dropped"].get<int>(), 0);
}

TEST(App, AFolderThatCannotBeMadeIsNamedAndNothingRuns) {
  testing_support::LogCapture log;
  testing_support::TempFolder folder;
  const auto file = folder.Path() / "a-file";
  std::ofstream(file) << "not a folder";
  std::ostringstream out, err;
  EXPECT_EQ(RunApp({"--headless", "--frames", "5", "--data-dir", (file / "data").string()}, out, err), 1);
  EXPECT_NE(err.str().find((file / "data").string()), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty()) << out.str();
}

}  // namespace

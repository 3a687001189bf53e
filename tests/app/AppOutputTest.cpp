// What a run leaves behind (--state-file, --screenshot) headless and in a window, and the
// window mode itself, on SDL's dummy display (real SDL windows and renderers nobody sees).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppRun.h"
#include "app/CommandLine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/text/NumberFormat.h"
#include "platform/window/ScopedEnvironment.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;

// Takes the run's summary from the end of its output. Trailing newlines go first, or rfind would
// stop at the last one and leave nothing to parse. For a text of one line rfind gives npos, and
// npos + 1 wraps to 0, so the whole text is parsed.
Json LastLineJson(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return Json::parse(text.substr(text.rfind('\n') + 1));
}

// A file that cannot be opened is reported by name here; the parse then throws on the unreadable
// stream, which ends the test.
Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  return Json::parse(in);
}

// Lets unique_ptr release a surface through SDL, so a picture is freed on an early return from a
// failed ASSERT too.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The PNG read back in a known pixel format.
Picture LoadPicture(const std::filesystem::path& file) {
  // This surface has whatever pixel format the file led to. It is freed on return, since the
  // conversion below makes a surface of its own.
  Picture loaded(IMG_Load(file.string().c_str()));
  if (!loaded) {
    ADD_FAILURE() << file << ": " << IMG_GetError();
    return nullptr;
  }
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Counts colours on a grid of every fourth pixel in every fourth row: 135 x 240 samples for a 540
// x 960 picture, enough to tell a drawn frame from a blank one. It reads each pixel as one Uint32,
// so the picture must have four bytes per pixel, as LoadPicture returns.
std::size_t DistinctColours(const SDL_Surface& picture) {
  std::set<Uint32> colours;
  for (int y = 0; y < picture.h; y += 4) {
    // The pitch is the row length in bytes, padding included, so the offset is added to a byte
    // pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
    for (int x = 0; x < picture.w; x += 4) colours.insert(row[x]);
  }
  return colours.size();
}

// Gives each test a temporary folder of its own, with the data folder and the outputs side by side
// in it. The data folder is not made up front, so a test can tell from its absence that a refused
// run got nowhere.
class AppOutputTest : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return temp_ / "data"; }
  // A data folder whose wallet already holds `money` (the store a first run would make).
  void SeedWallet(float money) {
    std::filesystem::create_directories(Data());
    // The store is released at the end of this statement, before the run opens the same file.
    engine::PreferenceStore::Open(Data() / "prefs.sqlite3")->SetFloat("money_new", money);
  }

  testing_support::TempFolder temp_{"pegfall-app"};
};

TEST_F(AppOutputTest, TheStateFileAfterAHeadlessAutoplayMatchesTheSummaryAndTheWalletAddsUp) {
  constexpr float kSeeded = 20;
  SeedWallet(kSeeded);
  const auto stateFile = temp_ / "state.json";
  // The run must replace this text completely: any of it left in the file would make the parse in
  // ReadJson throw.
  std::ofstream(stateFile) << "an older run's state";
  const RunResult run = RunApp({"--headless", "--autoplay", "--seconds", "6", "--seed", "3", "--data-dir", Data().string(),
                          "--state-file", stateFile.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = LastLineJson(run.out);
  const Json state = ReadJson(stateFile);

  // The state file and the printed summary are two reports of one run, so they are compared field
  // by field; the wallet sum further down checks the figures against each other.
  EXPECT_EQ(state["scene"], "Main");
  EXPECT_EQ(state["money"], summary["money"]);
  EXPECT_EQ(state["ballsInHand"], summary["inHand"]);
  EXPECT_EQ(state["ballSupply"], summary["supply"]);
  EXPECT_EQ(state["levels"], summary["levels"]);
  EXPECT_EQ(state["ballsDropped"], summary["dropped"]);
  EXPECT_EQ(state["frames"], summary["frames"]);
  EXPECT_EQ(state["gameSeconds"], summary["gameSeconds"]);
  EXPECT_EQ(state["boot"], summary["boot"]);
  EXPECT_EQ(state["boot"]["origin"], 0) << "no URL: the defaults";
  EXPECT_GE(state["boot"]["mainSceneRequestedAt"].get<double>(), 4.0);
  // Purchases are counted from the levels, the autoplayer's from its own clicks: they agree.
  EXPECT_EQ(state["purchases"], summary["purchases"]);
  EXPECT_GE(state["purchases"]["total"].get<int>(), 1) << "the seeded wallet pays for the cheapest upgrade";
  // An upgrade starts at level 1, so one purchase must show as level 2: 1 + 1 = 2.
  EXPECT_EQ(state["purchases"]["Ball"].get<int>() + 1, state["levels"]["Ball"].get<int>()) << "from a first run";
  EXPECT_GT(state["moneySpent"].get<double>(), 0);
  // With 20 seeded, 15 earned and 10 spent, for example, the wallet must hold 25. The tolerance
  // absorbs the rounding of the floating-point sums.
  EXPECT_NEAR(state["money"].get<double>(), kSeeded + state["moneyEarned"].get<double>() - state["moneySpent"].get<double>(),
              1e-3);

  // A directory is listed in no particular order, so the names are sorted before they are compared
  // with the expected list.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"data", "state.json"})) << "no temporary file is left beside it";
}

TEST_F(AppOutputTest, AHeadlessScreenshotIsAPictureOfTheScreensSize) {
  const auto png = temp_ / "last.png";
  const RunResult run = RunApp({"--headless", "--frames", "30", "--data-dir", Data().string(), "--screenshot", png.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const Picture picture = LoadPicture(png);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);
  EXPECT_GT(DistinctColours(*picture), 3u) << "the last frame was drawn, not left blank";
}

// Covers two kinds of bad path for the outputs: one whose parent folder is missing, and one that
// is itself a folder. Each must end the run with 1, a single line on the error stream and nothing
// on the output.
TEST_F(AppOutputTest, AnOutputFileThatCannotBeWrittenIsNamedInOneLineBeforeAnythingRuns) {
  std::filesystem::create_directories(temp_ / "a-folder");
  struct Case {
    std::vector<std::string> flags;
    std::string named;
  };
  const std::string missing = (temp_ / "missing" / "out.json").string();
  const Case cases[] = {
      {{"--state-file", missing}, (temp_ / "missing").string()},
      {{"--screenshot", (temp_ / "missing" / "p.png").string()}, (temp_ / "missing").string()},
      {{"--state-file", (temp_ / "a-folder").string()}, "--state-file needs a file name"},
      {{"--trace-file", (temp_ / "missing" / "t.jsonl").string()}, (temp_ / "missing").string()},
      {{"--trace-file", (temp_ / "a-folder").string()}, "--trace-file needs a file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "5", "--data-dir", Data().string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const RunResult run = RunApp(args);
    EXPECT_EQ(run.code, 1) << c.flags[0];
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing ran:\n" << run.out;
  }
  // Every run above was given this folder by name, so its absence shows that the paths are checked
  // before the store is opened.
  EXPECT_FALSE(std::filesystem::exists(Data())) << "not even the data folder was made";
}

// The device's decimal separator comes from the environment's locale when the run starts; the
// files the run writes keep the point numbers are read back with.
TEST_F(AppOutputTest, TheRunTakesTheDecimalSeparatorFromTheEnvironmentAndItsFilesKeepThePoint) {
  // 2.5 has a fractional part, so a wrong separator would show, and a float holds it exactly, so
  // the comparisons below need no tolerance.
  SeedWallet(2.5f);
  window_testing::ScopedEnvironment env;
  // LC_ALL takes precedence over LC_NUMERIC, so it has to be unset for the French setting to
  // count.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_NUMERIC", "fr_FR.UTF-8");
  const auto stateFile = temp_ / "state.json";
  const RunResult run = RunApp({"--headless", "--frames", "3", "--data-dir", Data().string(), "--state-file", stateFile.string()});
  // The separator is shared by the whole process and outlives the run. It is read and put back to
  // a point before the first ASSERT, which could leave the test early and pass the comma on to
  // later tests.
  const char separator = engine::NumberFormat::DecimalSeparator();
  engine::NumberFormat::SetDecimalSeparator('.');
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(separator, ',');
  // A comma in the number would make the file invalid JSON, so the parse checks the point as well
  // as the value.
  EXPECT_EQ(ReadJson(stateFile)["money"], 2.5);
  EXPECT_EQ(LastLineJson(run.out)["money"], 2.5);
}

// Where progress is kept without --data-dir: an absolute XDG_DATA_HOME, else HOME; with neither,
// the run still plays but says in one line that it keeps nothing.
TEST_F(AppOutputTest, WithoutADataFolderTheRunSaysItKeepsNothingAndWithOneItSaysNothing) {
  const std::string xdg = (temp_ / "xdg").string();
  struct Case {
    const char* xdgDataHome;
    std::vector<std::string> flags;
    bool warned;
  } cases[] = {
      {nullptr, {}, true},
      {"relative/data", {}, true},
      {nullptr, {"--data-dir", Data().string()}, false},
      {xdg.c_str(), {}, false},
  };
  for (const Case& c : cases) {
    // HOME is unset for every case, so only the row's XDG_DATA_HOME and flags decide whether there
    // is a data folder. The relative path counts as none.
    window_testing::ScopedEnvironment env;
    env.Set("HOME", nullptr);
    env.Set("XDG_DATA_HOME", c.xdgDataHome);
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const RunResult run = RunApp(args);
    // A null pointer cannot be made into a std::string, so the unset variable gets a label of its
    // own.
    const std::string label = std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                              (c.flags.empty() ? "" : c.flags[0]);
    EXPECT_EQ(run.code, 0) << label << run.err;
    // Whether the line was found is compared with the expected flag, so a row fails both when the
    // warning is missing and when it appears without cause.
    EXPECT_EQ(run.err.find("pegfall: no data folder (neither an absolute XDG_DATA_HOME nor HOME is set): progress "
                           "lasts only this run; give --data-dir DIR to keep it\n") != std::string::npos,
              c.warned)
        << label << run.err;
  }
  // The last case gave no folder by flag, so its store must lie in "pegfall" below XDG_DATA_HOME.
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_ / "xdg" / "pegfall" / "prefs.sqlite3"));
}

// An output path that holds anything but a regular file is refused before the run, with what it
// is, and left exactly as it was (run as root, a rename would replace even a device node).
TEST_F(AppOutputTest, OutputsAreWrittenOnlyOverRegularFilesAndAnythingElseIsLeftUntouched) {
  const auto device = temp_ / "null-device";
  // Device 1, 3 is the null device on Linux. Making a node usually takes root rights, so a failure
  // here only changes which cases run.
  const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!haveDevice) std::cout << "[ note ] no device node can be made here (" << std::strerror(errno) << "): its cases are not tried\n";
  const auto fifo = temp_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto linkToDevice = temp_ / "link-to-device";
  // The link is made whether or not the device exists. Without the device it leads to nothing,
  // which is what the last two cases rely on.
  std::filesystem::create_symlink(device, linkToDevice);
  struct Case {
    std::string flag;
    std::filesystem::path path;
    std::string reason;
    bool needsDevice;
  };
  const Case cases[] = {
      {"--state-file", device, "it is a character device", true},
      {"--screenshot", device, "it is a character device", true},
      {"--state-file", linkToDevice, "it is a link to a character device", true},
      {"--screenshot", fifo, "it is a named pipe", false},
      {"--trace-file", fifo, "it is a named pipe", false},  // opening it would wait for a reader for ever
      {"--state-file", linkToDevice, "it is a link to nothing", false},  // tried when no device could be made
      {"--trace-file", linkToDevice, "it is a link to nothing", false},
  };
  for (const Case& c : cases) {
    // With a device, the "link to nothing" rows are skipped; without one, the three device rows
    // are. The named pipe rows run either way.
    if (c.needsDevice != haveDevice && c.reason != "it is a named pipe") continue;
    // lstat looks at the path itself and does not follow a link, so for the link rows it is the
    // link that must stay the same.
    struct stat before {};
    ASSERT_EQ(::lstat(c.path.c_str(), &before), 0);
    const RunResult run = RunApp({"--headless", "--frames", "5", "--data-dir", Data().string(), c.flag, c.path.string()});
    EXPECT_EQ(run.code, 1) << c.flag << " " << c.path;
    EXPECT_EQ(run.err, "pegfall: " + c.flag + ": cannot write " + c.path.string() + ": " + c.reason + "\n");
    EXPECT_TRUE(run.out.empty()) << run.out;
    struct stat after {};
    ASSERT_EQ(::lstat(c.path.c_str(), &after), 0);
    // Renaming a finished file over the path would put another inode there, even if the name
    // looked unchanged.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.path << " was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode) << c.path;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(Data())) << "nothing ran";
}

// The outputs are written last, on a disk that has no room left: both are named, the run ends
// with 1, the state file of an earlier run is kept whole and no empty picture is left behind.
// The data folder's files are the player's progress: an output named over one of them, however
// the name reaches it (a link to the folder, the folder found from XDG_DATA_HOME), is refused
// before the run, and the progress stays.
TEST_F(AppOutputTest, AnOutputNamedInTheDataFolderIsRefusedAndTheProgressThereIsKept) {
  SeedWallet(500);
  const auto linkToData = temp_ / "link-to-data";
  // Gives the folder a second name. The cases use it once for the output and once for --data-dir,
  // so comparing the two paths as text would not notice that they meet.
  std::filesystem::create_symlink(Data(), linkToData);
  window_testing::ScopedEnvironment env;
  env.Set("XDG_DATA_HOME", temp_.Path().c_str());
  // The folder the run picks by itself with the XDG_DATA_HOME set above. The last case leaves out
  // --data-dir in order to use it.
  const std::filesystem::path defaultData = temp_ / "pegfall";
  std::filesystem::create_directories(defaultData);
  engine::PreferenceStore::Open(defaultData / "prefs.sqlite3")->SetFloat("money_new", 500);
  struct Case {
    std::vector<std::string> flags;
    std::filesystem::path store;
  };
  const Case cases[] = {
      {{"--data-dir", Data().string(), "--state-file", (Data() / "prefs.sqlite3").string()}, Data()},
      {{"--data-dir", Data().string(), "--screenshot", (linkToData / "prefs.sqlite3").string()}, Data()},
      {{"--data-dir", linkToData.string(), "--trace-file", (Data() / "prefs.sqlite3").string()}, Data()},
      {{"--state-file", (defaultData / "prefs.sqlite3").string()}, defaultData},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "3"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const RunResult run = RunApp(args);
    // This is a usage error, unlike the 1 that a run ends with when an output path cannot be
    // written.
    EXPECT_EQ(run.code, App::kUsageError) << c.flags.back();
    EXPECT_NE(run.err.find("is in the data folder"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Reopening the store after each run checks that it is still readable and still holds the
    // seeded 500.
    EXPECT_EQ(engine::PreferenceStore::Open(c.store / "prefs.sqlite3")->GetFloat("money_new"), 500) << c.flags.back();
  }
  // Beside the data folder is fine.
  const RunResult beside = RunApp({"--headless", "--frames", "3", "--data-dir", Data().string(), "--state-file",
                                   (temp_ / "data-state.json").string()});
  // The name "data-state.json" begins with the data folder's own name, so a check that only
  // compared the start of the path as text would wrongly refuse it.
  EXPECT_EQ(beside.code, 0) << beside.err;
}

TEST_F(AppOutputTest, OutputsThatDoNotFitOnTheDiskAreNamedAndTheRunEndsWith1) {
  testing_support::SmallDisk disk(temp_ / "small");
  // The small disk may not be mountable where the tests run; the test is then skipped with the
  // reason rather than failed.
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const auto stateFile = disk.Path() / "state.json";
  const auto png = disk.Path() / "last.png";
  // Written while there is still room, as Fill takes the rest of the disk. The data folder lies
  // outside this disk, so the run itself can still save.
  std::ofstream(stateFile) << "an older run's state";
  disk.Fill();
  const RunResult run = RunApp({"--headless", "--frames", "5", "--data-dir", Data().string(), "--state-file",
                                stateFile.string(), "--screenshot", png.string()});
  EXPECT_EQ(run.code, 1);
  // The exact text fixes the order, picture first and state file second, and shows that the first
  // failure does not keep the second output from being tried.
  EXPECT_EQ(run.err, "pegfall: cannot save " + png.string() + ": writing failed: No space left on device\n" +
                         "pegfall: cannot write the state file " + stateFile.string() +
                         ": writing failed: No space left on device\n");
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with "Played ".
  EXPECT_EQ(run.out.rfind("Played ", 0), 0u) << "the run itself played:\n" << run.out;
  std::ifstream in(stateFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older run's state");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  // Besides the old state file only the filler that used up the disk remains: no picture, and no
  // half-written temporary file.
  EXPECT_EQ(left, (std::vector<std::string>{"filler", "state.json"}));
}

TEST_F(AppOutputTest, InAWindowItPlaysSaysWhenTheMainSceneIsReadyAndLeavesTheStateAndThePicture) {
  window_testing::ScopedEnvironment env;
  env.UseTheDummyDisplay();
  const auto stateFile = temp_ / "state.json";
  const auto png = temp_ / "window.png";
  const auto trace = temp_ / "trace.jsonl";
  const RunResult run = RunApp({"--frames", "20", "--fps", "-1", "--autoplay", "--data-dir", Data().string(), "--state-file",
                          stateFile.string(), "--screenshot", png.string(), "--trace-file", trace.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("no display"), std::string::npos) << run.out;
  const std::string ready = "pegfall: main scene ready\n";
  // The ready line must open the output. The next search starts just past it, so it would find a
  // second one.
  ASSERT_EQ(run.out.rfind(ready, 0), 0u) << "the first line:\n" << run.out;
  EXPECT_EQ(run.out.find(ready, ready.size()), std::string::npos) << "said once";

  const Json state = ReadJson(stateFile);
  const Json summary = LastLineJson(run.out);
  EXPECT_EQ(state["scene"], "Main");
  EXPECT_EQ(state["frames"], summary["frames"]);
  EXPECT_GE(state["ballsDropped"].get<int>(), 1) << "the autoplayer plays in the window too";
  const Picture picture = LoadPicture(png);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);
  EXPECT_GT(DistinctColours(*picture), 3u);
  // SDL_WasInit returns the subsystems still running out of those asked for, so 0 means video was
  // shut down when the run ended.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window took the video subsystem with it";
  // The trace of the window's run: its first frame and its end, as a headless run writes them.
  std::ifstream lines(trace);
  // The trace holds one JSON value per line, so each line is parsed separately; a line cut short
  // would throw.
  std::vector<Json> written;
  for (std::string line; std::getline(lines, line);) written.push_back(Json::parse(line));
  // With a single record, front and back would be the same one and the checks below could not tell
  // the first frame from the end.
  ASSERT_GE(written.size(), 2u) << "the first frame and the end";
  EXPECT_NEAR(written.front()["t"].get<double>(), summary["boot"]["mainSceneLoadedAt"].get<double>(), 0.2);
  EXPECT_NEAR(written.back()["t"].get<double>(), summary["gameSeconds"].get<double>(), 1e-6);
  EXPECT_EQ(written.back()["levels"], state["levels"]);
}

// The request comes while the boot splash shows: the run ends there, before the main scene.
TEST_F(AppOutputTest, InAWindowAQuitRequestEndsTheRunAfterTheFrameUnderWay) {
  window_testing::ScopedEnvironment env;
  env.UseTheDummyDisplay();
  // The event queue has to be running before the request can be pushed. SDL counts the starts of a
  // subsystem, so this one keeps the queue, and the request in it, alive until the run reads it.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_PushEvent returns 1 only when the event was really queued; 0 means it was filtered out and
  // a negative value means an error.
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const RunResult run = RunApp({"--seconds", "600", "--data-dir", Data().string()});
  // Balances the start above, and comes before the ASSERT so that a failed run does not leave the
  // subsystem on for later tests.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  ASSERT_EQ(run.code, 0) << run.err;
  const Json summary = LastLineJson(run.out);
  EXPECT_LT(summary["gameSeconds"].get<double>(), 1.0) << "closed before the first second, not after ten minutes";
  // A null time means the main scene was not even requested, so the run ended during the boot, and
  // the ready line must be missing as well.
  EXPECT_TRUE(summary["boot"]["mainSceneRequestedAt"].is_null()) << summary["boot"];
  EXPECT_EQ(run.out.find("pegfall: main scene ready"), std::string::npos) << run.out;
}

}  // namespace

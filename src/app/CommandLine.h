#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The executable's flags, parsed from argv. Parsing never exits the process: errors come back
// as text so that main decides what to print.
struct CommandLine {
  // The longest run the counters hold: frames are counted in an int, and a headless second is
  // 60 frames, so --seconds stops a little below 2^31 / 60.
  static constexpr int kMaxFrames = 2147483647;
  static constexpr double kMaxSeconds = 35000000;

  bool headless = false;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  // The window's target frame rate (FrameRate::SetTarget): -1 or 1 to 1000.
  std::optional<int> fps;
  // The autoplayer's taps on the board a second, like a person tapping: 1 to 4 (default 4).
  std::optional<double> tapPace;
  static constexpr double kMinTapPace = 1;
  static constexpr double kMaxTapPace = 4;
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> collectorUrl;
  std::optional<std::string> stateFile;
  // Print the scene's bindable action names and stop.
  std::optional<std::string> listActions;
  // Open this scene (a file under assets/scenes) in place of the boot and main scenes.
  std::optional<std::string> scene;
  // A development run of the level loader: the level played at every load (-1: none forced,
  // only hand-placed design levels are honoured).
  std::optional<int> testLevel;
  // Timed taps, fingers, keys and operation calls to play (Script).
  std::optional<std::string> script;
  // No sound, and no audio device opened (headless runs are always muted).
  bool mute = false;
  // The master volume of the sound effects, 0 to 1.
  std::optional<float> volume;
  // A time line of the run, a JSON line every game second (see PlayTrace).
  std::optional<std::string> traceFile;
  // Serve the browser build (build/web) on 127.0.0.1 at this port instead of playing (0: any free port).
  std::optional<std::uint16_t> serveWebPort;
  static constexpr std::uint16_t kDefaultWebPort = 8080;

  // Fills a CommandLine from the arguments after the program name, or returns the error text.
  // Numbers that do not fit, an empty --data-dir and one file named for two of the outputs and the
  // script are errors.
  static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
  // Whether `file` names something in `folder` or below it (links and ".." resolved as far as
  // the paths exist).
  static bool IsInside(const std::string& file, const std::filesystem::path& folder);

  // The files a run writes, each with its flag (unset ones included).
  struct OutputFile {
    const char* flag;
    const std::optional<std::string>* file;
  };
  std::array<OutputFile, 3> Outputs() const {
    return {{{"--screenshot", &screenshot}, {"--state-file", &stateFile}, {"--trace-file", &traceFile}}};
  }
};

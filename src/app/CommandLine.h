#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The executable's flags, parsed from argv. Parsing never exits the process: errors come back
// as text so that main decides what to print.
struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  // The window's target frame rate (FrameRate::SetTarget): -1 or 1 to 1000.
  std::optional<int> fps;
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> collectorUrl;
  std::optional<std::string> stateFile;
  // Timed taps, fingers, keys and operation calls to play (Script).
  std::optional<std::string> script;
  // No sound, and no audio device opened (headless runs are always muted).
  bool mute = false;
  // The master volume of the sound effects, 0 to 1.
  std::optional<float> volume;

  // Fills a CommandLine from the arguments after the program name, or returns the error text.
  static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine options;
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--autoplay") {
      options.autoplay = true;
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--version") {
      options.version = true;
    } else if (flag == "--frames") {
      const std::string* text = value("a number of frames");
      int frames = 0;
      if (!text) return options;
      if (!ParseNumber(*text, frames) || frames < 0) {
        error = "--frames needs a whole number of frames, 0 or more (got '" + *text + "')";
        return options;
      }
      options.frames = frames;
    } else if (flag == "--seconds") {
      const std::string* text = value("a number of seconds");
      double seconds = 0;
      if (!text) return options;
      if (!ParseNumber(*text, seconds) || !std::isfinite(seconds) || seconds < 0) {
        error = "--seconds needs a number of seconds, 0 or more (got '" + *text + "')";
        return options;
      }
      options.seconds = seconds;
    } else if (flag == "--seed") {
      const std::string* text = value("a number");
      if (!text) return options;
      if (!ParseNumber(*text, options.seed)) {
        error = "--seed needs a whole number, 0 or more (got '" + *text + "')";
        return options;
      }
    } else if (flag == "--data-dir" || flag == "--screenshot" || flag == "--remote-config-url" ||
               flag == "--state-file") {
      const std::string* text = value("a value");
      if (!text) return options;
      if (flag == "--data-dir") options.dataDir = *text;
      else if (flag == "--screenshot") options.screenshot = *text;
      else if (flag == "--remote-config-url") options.remoteConfigUrl = *text;
      else options.stateFile = *text;
    } else {
      error = "Unknown flag '" + flag + "' (see --help)";
      return options;
    }
  }
  return options;
}

std::string CommandLine::Usage() {
  return "Usage: pegfall [flags]\n"
         "  --headless              run without a window\n"
         "  --frames N              run N frames, then stop\n"
         "  --seconds S             run S seconds of game time, then stop\n"
         "  --autoplay              let the simple autoplayer play\n"
         "  --seed N                seed of the random generator (default 1)\n"
         "  --data-dir DIR          folder of the stored progress\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --remote-config-url URL where remote settings are fetched from\n"
         "  --state-file FILE       write the game's state as JSON at exit\n"
         "  --help, --version\n";
}

/*
 * Turns the argument list into a CommandLine in one pass from left to right, stopping at the first
 * unknown flag or bad value with a message in `error`. Two checks wait until the pass is over:
 * first a flag given twice, then two files that turn out to be the same. The options read so far
 * come back even after a failure, so the caller has to look at `error` before using them. The path
 * helpers serve both the file check and IsInside, so both compare names after links are resolved.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "platform/window/FrameRate.h"

namespace {

// Succeeds only if the whole text is one number. from_chars stops at the first character it cannot
// use, so "12x" leaves `ptr` short of `end` and fails, as do an empty text, " 5" and "+5". `out`
// may have changed even then ("12x" leaves 12 in it), so use it only after a true result.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Whether the text is a whole number, 0 or more, that only failed by being too large for its type.
template <class Number>
bool IsTooLarge(const std::string& text) {
  Number ignored{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ignored);
  // An out-of-range result needs at least one digit, so the text is not empty when front() is
  // reached. The sign test keeps a hugely negative number from being called too large.
  return ec == std::errc::result_out_of_range && ptr == end && text.front() != '-';
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The path a file name ends up at, with links and "." / ".." resolved as far as the path exists.
std::filesystem::path Resolved(const std::string& file) {
  std::error_code code;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(file, code), code);
  // If resolving fails, the name is only tidied as text: "a/./b" still equals "a/b", but a
  // relative name stays relative.
  return code ? std::filesystem::path(file).lexically_normal() : resolved;
}

// Resolved paths are compared first because that also works for files that do not exist yet, as
// outputs often do not. Asking the file system afterwards catches hard links, whose paths differ.
bool SameFile(const std::string& a, const std::string& b) {
  if (Resolved(a) == Resolved(b)) return true;
  std::error_code code;
  return std::filesystem::equivalent(a, b, code) && !code;  // two names of one existing file
}

// Checks that need the whole command line: the files a run writes, and the script it reads,
// must be different files, or one would overwrite another (the script included).
void CheckOutputs(const CommandLine& options, std::string& error) {
  const std::pair<const char*, const std::optional<std::string>*> files[] = {
      {"--state-file", &options.stateFile},
      {"--screenshot", &options.screenshot},
      {"--trace-file", &options.traceFile},
      {"--script", &options.script}};
  // `b` starts after `a`, so each pair is compared once and no file is compared with itself: four
  // files make six pairs. The first clash found is the one reported.
  for (std::size_t a = 0; a < std::size(files); ++a)
    for (std::size_t b = a + 1; b < std::size(files); ++b) {
      const std::optional<std::string>& first = *files[a].second;
      const std::optional<std::string>& second = *files[b].second;
      if (!first || !second || first->empty() || second->empty() || !SameFile(*first, *second)) continue;
      error = std::string(files[a].first) + " and " + files[b].first + " name the same file (" + Quoted(*first) +
              " and " + Quoted(*second) + "): give each its own";
      return;
    }
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine options;
  // Cleared first, so that an empty `error` on return means success even if the caller passes a
  // string already used.
  error.clear();
  // A flag given twice would keep only its last value (the first file named, say, would silently
  // not be written): said after the values themselves are checked.
  std::map<std::string, std::string> given;
  std::string givenTwice;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the argument after the flag and moves `i` onto it, so the loop's own step lands on the
    // next flag: for "--frames 10 --mute", `i` goes from 0 to 1 here and then to 2. A missing
    // argument gives null with `error` set, and the calling branch must return at once. Values
    // starting with a dash pass, as "--fps -1" needs.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs " + what;
        return nullptr;
      }
      const std::string& next = args[++i];
      // emplace leaves an existing entry alone, so `earlier` still holds the first value for the
      // message. Only the first repeat is kept. Switches such as --mute do not come through here,
      // so repeating them is accepted.
      if (const auto [earlier, first] = given.emplace(flag, next); !first && givenTwice.empty())
        givenTwice = flag + " is given twice (" + Quoted(earlier->second) + " and " + Quoted(next) + "): give it once";
      return &next;
    };
    // A name or URL: the next argument, unless it is the next flag (the value was left out, and
    // taking the flag as a file name would write a file called "--headless").
    auto nameValue = [&](const char* what) -> const std::string* {
      const std::string* given = value(what);
      // Only a double dash counts as a flag here; a name such as "-x" is taken as it is.
      if (given && given->starts_with("--")) {
        error = flag + " needs " + what + ", not the flag '" + *given + "'";
        return nullptr;
      }
      return given;
    };
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--autoplay") {
      options.autoplay = true;
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--version") {
      options.version = true;
    } else if (flag == "--mute") {
      options.mute = true;
    } else if (flag == "--volume") {
      const std::string* text = value("a volume from 0 to 1");
      float volume = 0;
      if (!text) return options;
      // from_chars also reads "inf" and "nan". Both range tests are false for NaN, so without
      // isfinite it would pass as a volume.
      if (!ParseNumber(*text, volume) || !std::isfinite(volume) || volume < 0 || volume > 1) {
        error = "--volume needs a number from 0 to 1 (got '" + *text + "')";
        return options;
      }
      options.volume = volume;
    } else if (flag == "--frames") {
      const std::string* text = value("a number of frames");
      int frames = 0;
      if (!text) return options;
      // Asked before the general parse, so that 2147483648 gets the message with the limit and not
      // the one about whole numbers.
      if (IsTooLarge<int>(*text)) {
        error = "--frames: " + Quoted(*text) + " is more frames than a run can have (at most " +
                std::to_string(kMaxFrames) + ")";
        return options;
      }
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
      // The limit itself is allowed: 35000000 seconds at 60 frames each are 2100000000 frames,
      // which still fit an int.
      if (seconds > kMaxSeconds) {
        error = "--seconds: " + Quoted(*text) + " is longer than a run can last (at most " +
                std::to_string(static_cast<long long>(kMaxSeconds)) + " seconds)";
        return options;
      }
      options.seconds = seconds;
    } else if (flag == "--fps") {
      const std::string* text = value("a frame rate");
      int fps = 0;
      if (!text) return options;
      using engine::FrameRate;
      // The unlimited value lies outside the range and is let through by name; 0 is neither and is
      // refused.
      if (!ParseNumber(*text, fps) || (fps != FrameRate::kUnlimited && (fps < 1 || fps > FrameRate::kMaxTarget))) {
        error = "--fps needs a whole number of frames a second from 1 to " + std::to_string(FrameRate::kMaxTarget) +
                ", or -1 for as fast as vsync allows (got '" + *text + "')";
        return options;
      }
      options.fps = fps;
    } else if (flag == "--tap-pace") {
      const std::string* text = value("a number of taps a second");
      double pace = 0;
      if (!text) return options;
      // Written as "not within the range" so that NaN, which fails every such comparison, is
      // refused without a test of its own.
      if (!ParseNumber(*text, pace) || !(pace >= kMinTapPace && pace <= kMaxTapPace)) {
        error = "--tap-pace needs a number of taps a second from 1 to 4 (got '" + *text + "')";
        return options;
      }
      options.tapPace = pace;
    } else if (flag == "--seed") {
      const std::string* text = value("a number");
      if (!text) return options;
      if (!ParseNumber(*text, options.seed)) {
        // An unsigned parse takes no minus sign, so "-1" is not out of range but simply no number,
        // and gets the second message.
        error = IsTooLarge<std::uint64_t>(*text)
                    ? "--seed: " + Quoted(*text) + " is too large (at most " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")"
                    : "--seed needs a whole number, 0 or more (got '" + *text + "')";
        return options;
      }
    } else if (flag == "--test-level") {
      const std::string* text = value("a level entry");
      int level = 0;
      if (!text) return options;
      // -1 is stored like any other entry, which keeps it distinct from a flag left out, where
      // testLevel stays unset.
      if (!ParseNumber(*text, level) || level < -1) {
        error = "--test-level needs the entry of the level order to play, 0 or more, or -1 (got '" + *text + "')";
        return options;
      }
      options.testLevel = level;
    } else if (flag == "--list-actions") {
      const std::string* text = nameValue("a scene name");
      if (!text) return options;
      options.listActions = *text;
    } else if (flag == "--scene") {
      const std::string* text = nameValue("a scene name");
      if (!text) return options;
      options.scene = *text;
    } else if (flag == "--serve-web") {
      // The default goes in first, which also gives the optional a value for the parse below to
      // write into. The next argument is looked at before it is taken, so "--serve-web --mute"
      // keeps port 8080 and still reads --mute.
      options.serveWebPort = kDefaultWebPort;
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) continue;  // the port may be left out
      const std::string& text = args[++i];
      // The 16-bit type sets the upper limit: 65536 does not fit and fails the parse, while 0
      // passes.
      if (!ParseNumber(text, *options.serveWebPort)) {
        error = "--serve-web needs a port number from 0 to 65535 (got '" + text + "')";
        return options;
      }
    } else if (flag == "--data-dir" || flag == "--screenshot" || flag == "--remote-config-url" ||
               flag == "--state-file" || flag == "--collector-url" || flag == "--script" ||
               flag == "--trace-file") {
      const std::string* text = nameValue("a value");
      if (!text) return options;
      // Only the data folder refuses an empty name here. The other flags store an empty value as
      // given, and CheckOutputs passes over empty file names.
      if (flag == "--data-dir" && text->empty()) {
        error = "--data-dir needs a folder name (got '')";
        return options;
      }
      // The last else stands for --state-file, so a flag added to the condition above needs its
      // own branch here, or its value ends up in stateFile.
      if (flag == "--data-dir") options.dataDir = *text;
      else if (flag == "--screenshot") options.screenshot = *text;
      else if (flag == "--remote-config-url") options.remoteConfigUrl = *text;
      else if (flag == "--collector-url") options.collectorUrl = *text;
      else if (flag == "--script") options.script = *text;
      else if (flag == "--trace-file") options.traceFile = *text;
      else options.stateFile = *text;
    } else {
      error = "Unknown flag '" + flag + "' (see --help)";
      return options;
    }
  }
  // Comes before the file check, so a run with both mistakes hears about the repeated flag.
  if (!givenTwice.empty()) {
    error = givenTwice;
    return options;
  }
  CheckOutputs(options, error);
  return options;
}

bool CommandLine::IsInside(const std::string& file, const std::filesystem::path& folder) {
  const std::filesystem::path inner = Resolved(file);
  const std::filesystem::path outer = Resolved(folder.string());
  // Compares whole path components, not characters, so "/data2/x" is not inside "/data". The file
  // is inside when the folder's components run out first, and the folder counts as inside itself.
  const auto [mismatch, ignored] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  // A folder written with a closing slash ends in an empty component that matches nothing in the
  // file's path; it may be left over without spoiling the match.
  return mismatch == outer.end() || (std::next(mismatch) == outer.end() && mismatch->empty());
}

// The defaults and limits in this text are typed by hand, so a change to kDefaultWebPort,
// kMaxTapPace or the like has to be repeated here.
std::string CommandLine::Usage() {
  return "Usage: pegfall [flags]\n"
         "Plays in a window; without a display, plays a headless autoplay session instead.\n"
         "  --headless              run without a window (the video system is never touched)\n"
         "  --frames N              run N frames of the main scene, then stop\n"
         "  --seconds S             run S game seconds of the main scene, then stop\n"
         "  --autoplay              let the simple autoplayer play (in the window too)\n"
         "  --fps N                 the window's target frame rate (default 60; -1: as fast as vsync allows)\n"
         "  --tap-pace N            the autoplayer's taps on the board a second, 1 to 4 (default 4)\n"
         "  --seed N                seed of the random generator (default 1)\n"
         "  --data-dir DIR          folder of the stored progress\n"
         "  --screenshot FILE       write a PNG of the last frame\n"
         "  --remote-config-url URL where remote settings are fetched from (GET URL/<environment>.json)\n"
         "  --collector-url URL     where the queued service events are posted, in batches\n"
         "  --state-file FILE       write the game's state as JSON at exit\n"
         "  --scene NAME            open the scene NAME of assets/scenes in place of the game's boot\n"
         "  --list-actions SCENE    print the actions of the scene that can be bound by name, with their kinds\n"
         "  --test-level N          development run: every level load plays entry N of the level order\n"
         "                          (-1: none forced; levels placed by hand under the level loader play in place)\n"
         "  --script FILE           play timed taps, fingers, keys and operation calls (JSON lines:\n"
         "                          {\"time\": 1.5, \"tap\": [270, 400]}, times in game seconds from the\n"
         "                          main scene's load; headless, the run lasts until the last one)\n"
         "  --mute                  no sound (headless runs are always muted)\n"
         "  --volume V              master volume of the sound effects, 0 to 1 (default 0.8)\n"
         "  --trace-file FILE       write a JSON line of money, levels and bonuses every game second\n"
         "  --serve-web [PORT]      serve the browser build (build/web, made by tools/web) on\n"
         "                          http://127.0.0.1:PORT/ (default 8080) until Ctrl-C\n"
         "  --help, --version\n"
         "In the window: click or touch the board to drop a ball, click a button to buy its upgrade;\n"
         "Escape or closing the window quits.\n";
}

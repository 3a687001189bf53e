#include "app/App.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/PlaySummary.h"
#include "platform/core/Engine.h"
#include "platform/files/DataFolder.h"

namespace {

constexpr int kDefaultFrames = 60;

}  // namespace

App::App(CommandLine options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int App::Run() {
  if (options_.help) {
    out_ << CommandLine::Usage();
    return 0;
  }
  if (options_.version) {
    out_ << "pegfall " << PEGFALL_VERSION << "\n";
    return 0;
  }
  if (!options_.headless && !options_.frames && !options_.seconds && !options_.autoplay) {
    // Nothing to show a player yet: let them watch the autoplayer play a minute instead.
    out_ << "No window yet: running a headless autoplay session of 60 game seconds.\n";
    options_.autoplay = true;
    options_.seconds = 60;
  } else if (!options_.headless) {
    out_ << "No window yet: running headless.\n";
  }
  return RunHeadless();
}

int App::FramesToRun(float frameDelta) const {
  if (options_.seconds) return static_cast<int>(std::ceil(*options_.seconds / frameDelta - 1e-9));
  return options_.frames.value_or(kDefaultFrames);
}

int App::RunHeadless() {
  GameSession::Options sessionOptions;
  sessionOptions.seed = options_.seed;
  const std::optional<std::filesystem::path> overridePath =
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt;
  sessionOptions.dataFolder = engine::DataFolder::Resolve(overridePath);

  GameSession session(std::move(sessionOptions));
  std::string error;
  if (!session.Start(error)) {
    err_ << "pegfall: " << error << "\n";
    return 1;
  }
  std::optional<Autoplay> autoplay;
  if (options_.autoplay) autoplay.emplace(session);

  const auto began = std::chrono::steady_clock::now();
  const int frames = FramesToRun(session.engine().HeadlessFrameDelta());
  for (int i = 0; i < frames; ++i) {
    if (autoplay) autoplay->BeforeFrame();
    session.Frame();
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  session.engine().Quit();
  PlaySummary::Of(session, autoplay ? &*autoplay : nullptr, wallSeconds).Print(out_);
  return 0;
}

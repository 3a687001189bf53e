#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ActionList.h"
#include "app/Autoplay.h"
#include "app/GameState.h"
#include "app/PlaySummary.h"
#include "app/SceneChoice.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetsRoot.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/files/DataFolder.h"
#include "platform/input/Key.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/text/DeviceLocale.h"
#include "platform/window/EventPump.h"
#include "platform/window/FramePacer.h"
#include "platform/window/FrameRate.h"
#include "platform/window/Window.h"

namespace {

constexpr int kDefaultFrames = 60;
constexpr double kDefaultAutoplaySeconds = 60;
// A frame that took longer (a stall, a window drag) counts as this long, so the game never
// jumps ahead by seconds at once.
constexpr float kMaxFrameDelta = 0.1f;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Where the renderer finds the images the scenes name.
std::filesystem::path ImagesFolder(GameSession& session) { return session.assets().Root() / "images"; }

}  // namespace

App::App(CommandLine options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int App::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  if (!error.empty()) {
    err << "pegfall: " << error << "\n";
    return kUsageError;
  }
  return App(options, out, err).Run();
}

int App::Run() {
  if (options_.help) {
    out_ << CommandLine::Usage();
    return 0;
  }
  if (options_.version) {
    out_ << "pegfall " << PEGFALL_VERSION << "\n";
    return 0;
  }
  if (options_.listActions) return ActionList::Print(SessionOptions(), *options_.listActions, out_, err_);
  if (!CheckOutputFolders()) return 1;
  engine::DeviceLocale::ApplyToNumberFormat();  // prices and counters in the device's number format
  if (options_.testLevel) Managers::LevelManager::SetDevelopmentRun(true, *options_.testLevel);
  if (options_.headless) return RunHeadless();

  std::string reason;
  if (std::unique_ptr<engine::Window> window =
          engine::Window::Open(engine::Window::kDefaultWidth, engine::Window::kDefaultHeight, reason))
    return RunInWindow(*window);

  out_ << "pegfall: no display (" << reason << "): ";
  if (!options_.frames && !options_.seconds && !options_.autoplay) {
    // Nothing was asked for but the game itself: let them watch the autoplayer play a minute.
    options_.autoplay = true;
    options_.seconds = kDefaultAutoplaySeconds;
    out_ << "running a headless autoplay session of 60 game seconds instead.\n";
  } else {
    out_ << "running headless instead.\n";
  }
  return RunHeadless();
}

// Checked before anything runs, so a typo in a path does not cost the player the session.
bool App::CheckOutputFolders() {
  for (const auto& [flag, file] :
       {std::pair{"--screenshot", options_.screenshot}, std::pair{"--state-file", options_.stateFile}}) {
    if (!file) continue;
    const std::filesystem::path path(*file);
    std::error_code ignored;
    if (path.empty() || std::filesystem::is_directory(path, ignored)) {
      err_ << "pegfall: " << flag << " needs a file name (got '" << *file << "')\n";
      return false;
    }
    std::string reason;
    if (!engine::AtomicFileWriter::CanWrite(path, reason)) {
      err_ << "pegfall: " << flag << ": cannot write " << path.string() << ": " << reason << "\n";
      return false;
    }
  }
  return true;
}

GameSession::Options App::SessionOptions() const {
  GameSession::Options sessionOptions;
  sessionOptions.seed = options_.seed;
  const std::optional<std::filesystem::path> overridePath =
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt;
  sessionOptions.dataFolder = engine::DataFolder::Resolve(overridePath);
  sessionOptions.remoteConfigUrl = options_.remoteConfigUrl;
  sessionOptions.collectorUrl = options_.collectorUrl;
  return sessionOptions;
}

bool App::StartSession(GameSession& session) {
  std::string error;
  if (options_.scene ? OpenNamedScene(session, error) : session.Start(error)) return true;
  err_ << "pegfall: " << error << "\n";
  return false;
}

// --scene: the named scene, loaded at once; no boot, no main-scene checks.
bool App::OpenNamedScene(GameSession& session, std::string& error) {
  const std::optional<std::filesystem::path> root = engine::AssetsRoot::Locate();
  if (!root) {
    error = "--scene: no assets folder found";
    return false;
  }
  return SceneChoice::Check(*root, *options_.scene, error) && session.OpenScene(*options_.scene, error);
}

int App::FramesToRun(float frameDelta) const {
  if (options_.seconds)
    return static_cast<int>(std::min<double>(std::ceil(*options_.seconds / frameDelta - 1e-9), CommandLine::kMaxFrames));
  return options_.frames.value_or(kDefaultFrames);
}

bool App::LimitReached(std::uint64_t framesRun, double secondsRun) const {
  if (options_.frames && framesRun >= static_cast<std::uint64_t>(*options_.frames)) return true;
  return options_.seconds && secondsRun >= *options_.seconds - 1e-9;
}

int App::RunHeadless() {
  GameSession session(SessionOptions());
  if (!StartSession(session)) return 1;
  std::optional<Autoplay> autoplay;
  if (options_.autoplay) autoplay.emplace(session);

  // Drawing costs time, so only the last frame is drawn, and only for a screenshot.
  std::optional<engine::OffscreenTarget> target;
  std::optional<engine::SceneRenderer> renderer;
  if (options_.screenshot) {
    target.emplace(engine::Screen::Width(), engine::Screen::Height());
    if (target->IsValid()) renderer.emplace(target->renderer(), ImagesFolder(session));
  }

  const auto began = Clock::now();
  const int frames = FramesToRun(session.engine().HeadlessFrameDelta());
  for (int i = 0; i < frames; ++i) {
    if (renderer && i == frames - 1) session.engine().SetRenderer(&*renderer);
    if (autoplay) autoplay->BeforeFrame();
    session.Frame();
  }
  session.engine().SetRenderer(nullptr);
  if (renderer && frames == 0) renderer->Render(session.engine().scene());  // the scene as it stands
  const double wallSeconds = SecondsSince(began);
  if (options_.screenshot) {
    std::string error;
    if (!target->SavePng(*options_.screenshot, error)) {
      err_ << "pegfall: " << error << "\n";
      failed_ = true;
    }
  }
  return Finish(session, autoplay ? &*autoplay : nullptr, wallSeconds);
}

int App::RunInWindow(engine::Window& window) {
  if (options_.fps) engine::FrameRate::SetTarget(*options_.fps);
  Managers::CoreManager::LeaveFrameRateToCommandLine(options_.fps.has_value());
  GameSession session(SessionOptions());
  std::string error;
  if (!(options_.scene ? OpenNamedScene(session, error) : session.Open(error))) {
    err_ << "pegfall: " << error << "\n";
    return 1;
  }
  engine::Engine& engine = session.engine();
  std::optional<Autoplay> autoplay;
  if (options_.autoplay) autoplay.emplace(session);

  engine::SceneRenderer renderer(window.renderer(), ImagesFolder(session));
  engine.SetRenderer(&renderer);
  engine::EventPump pump(engine);
  engine::FramePacer pacer;
  const auto booted = Clock::now();
  switch (options_.scene ? BootEnd::MainScene : ShowBoot(session, window, pump, pacer)) {
    case BootEnd::MainScene: break;
    case BootEnd::Closed: return Finish(session, nullptr, SecondsSince(booted));
    case BootEnd::Failed: return 1;
  }

  const auto began = Clock::now();
  const double clockAtStart = engine::Time::Clock();
  auto last = began;
  std::uint64_t framesRun = 0;
  if (LimitReached(0, 0)) {  // nothing to run: the scene as it stands
    renderer.Render(engine.scene());
    if (options_.screenshot && !SaveScreenshot(window.renderer())) failed_ = true;
    window.Present();
  }
  pump.Pump();
  for (bool done = LimitReached(0, 0); !done;) {
    const auto now = Clock::now();
    const float delta = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameDelta);
    last = now;
    if (autoplay) autoplay->BeforeFrame();
    engine.Frame(delta);  // draws the frame through the attached renderer
    ++framesRun;
    // Events that came during the frame go to the next one; a close request ends the run
    // with this frame, so the picture of the last frame is read back before it is presented.
    pump.Pump();
    done = engine.application().QuitRequested() || engine.keyboard().WasPressedThisFrame(engine::Key::Escape) ||
           LimitReached(framesRun, engine::Time::Clock() - clockAtStart);
    if (done && options_.screenshot && !SaveScreenshot(window.renderer())) failed_ = true;
    window.Present();
    if (!done) pacer.Wait(window.RefreshRate(), window.VSyncInEffect());
  }
  engine.SetRenderer(nullptr);
  return Finish(session, autoplay ? &*autoplay : nullptr, SecondsSince(began));
}

// The boot scene's frames in the window at the real frame rate, until its main scene has had
// its first frame (said on the output), the player closes the window, or boot runs past its
// deadline (wall time: the splash's minimum wait, the fetch's time-out and a little more).
App::BootEnd App::ShowBoot(GameSession& session, engine::Window& window, engine::EventPump& pump,
                           engine::FramePacer& pacer) {
  engine::Engine& engine = session.engine();
  const auto began = Clock::now();
  auto last = began;
  const double deadline = session.BootDeadline();
  pump.Pump();
  while (!session.InMainScene()) {
    if (engine.application().QuitRequested() || engine.keyboard().WasPressedThisFrame(engine::Key::Escape))
      return BootEnd::Closed;
    if (SecondsSince(began) >= deadline) {
      err_ << "pegfall: the boot scene did not load the main scene within " << deadline << " s\n";
      return BootEnd::Failed;
    }
    const auto now = Clock::now();
    const float delta = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameDelta);
    last = now;
    engine.Frame(delta);
    pump.Pump();
    window.Present();
    pacer.Wait(window.RefreshRate(), window.VSyncInEffect());
  }
  std::string error;
  if (!session.CheckMainScene(error)) {
    err_ << "pegfall: " << error << "\n";
    return BootEnd::Failed;
  }
  out_ << "pegfall: main scene ready" << std::endl;
  return BootEnd::MainScene;
}

bool App::SaveScreenshot(SDL_Renderer* renderer) {
  std::string error;
  if (engine::ScreenCapture::SavePng(renderer, *options_.screenshot, error)) return true;
  err_ << "pegfall: " << error << "\n";
  return false;
}

int App::Finish(GameSession& session, const Autoplay* autoplay, double wallSeconds) {
  session.engine().Quit();
  if (options_.stateFile) {
    std::string error;
    if (!GameState::Of(session).WriteTo(*options_.stateFile, error)) {
      err_ << "pegfall: " << error << "\n";
      failed_ = true;
    }
  }
  PlaySummary::Of(session, autoplay, wallSeconds).Print(out_);
  return failed_ ? 1 : 0;
}

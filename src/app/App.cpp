#include "app/App.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ActionList.h"
#include "app/Autoplay.h"
#include "app/EffectDevices.h"
#include "app/GameState.h"
#include "app/PlaySummary.h"
#include "app/PlayTrace.h"
#include "app/SceneChoice.h"
#include "app/WebServe.h"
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
// A headless scripted run without --frames or --seconds lasts until its last entry and this
// much more, so the effects of the last entry are played out.
constexpr double kScriptTailSeconds = 0.5;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Where the renderer finds the images the scenes name.
std::filesystem::path ImagesFolder(GameSession& session) { return session.assets().Root() / "images"; }

#ifdef __EMSCRIPTEN__
App* browserApp = nullptr;  // the page's one app, never deleted
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page reads the state through this (a copy kept until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pegfall_state_json() {
  static std::string json;
  json = browserApp ? browserApp->StateJson() : std::string();
  return json.c_str();
}
#endif

App::App(CommandLine options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int App::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  if (!error.empty()) {
    err << "pegfall: " << error << "\n";
    return kUsageError;
  }
#ifdef __EMSCRIPTEN__
  // In the page the frames run after main() has returned: the app lives as long as the page.
  browserApp = new App(options, out, err);
  return browserApp->Run();
#else
  return App(options, out, err).Run();
#endif
}

int App::Run() {
#ifndef __EMSCRIPTEN__
  // A write past the file-size limit (ulimit -f) would end the process at once; ignored, it is
  // a failed write, which the store and the file writers report and survive.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  if (options_.help) {
    out_ << CommandLine::Usage();
    return 0;
  }
  if (options_.version) {
    out_ << "pegfall " << PEGFALL_VERSION << "\n";
    return 0;
  }
  if (options_.listActions) return ActionList::Print(SessionOptions(), *options_.listActions, out_, err_);
  if (options_.serveWebPort) return WebServe::Run(*options_.serveWebPort, out_, err_);
  if (!CheckOutputFolders()) return 1;
  if (!CheckOutputsLeaveTheDataFolder()) return 1;
  WarnIfNothingIsKept();
  engine::DeviceLocale::ApplyToNumberFormat();  // prices and counters in the device's number format
  if (options_.testLevel) Managers::LevelManager::SetDevelopmentRun(true, *options_.testLevel);
  if (!LoadScript()) return 1;
  if (options_.headless) return RunHeadless();

  std::string reason;
  if (std::unique_ptr<engine::Window> window =
          engine::Window::Open(engine::Window::kDefaultWidth, engine::Window::kDefaultHeight, reason))
    return RunInWindow(std::move(window));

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

// The data folder holds the player's progress (the store and its journal files, the event
// queue): an output written there could replace or cut one of them, so outputs go anywhere else.
bool App::CheckOutputsLeaveTheDataFolder() const {
  const std::optional<std::filesystem::path> data = SessionOptions().dataFolder;
  if (!data) return true;
  for (const auto& [flag, file] : {std::pair{"--screenshot", options_.screenshot}, std::pair{"--state-file", options_.stateFile},
                                   std::pair{"--trace-file", options_.traceFile}}) {
    if (!file) continue;
    std::error_code error;
    // Through any link, as the writers follow one to the file it names.
    const std::filesystem::path target = std::filesystem::weakly_canonical(*file, error);
    if (error || !std::filesystem::equivalent(target.parent_path(), *data, error)) continue;
    err_ << "pegfall: " << flag << ": " << *file << " is in the data folder " << data->string()
         << ", which holds the game's progress; name a file elsewhere\n";
    return false;
  }
  return true;
}

// Without a data folder the store lives in memory: the run plays, and says that it keeps nothing.
void App::WarnIfNothingIsKept() const {
  if (SessionOptions().dataFolder) return;
  err_ << "pegfall: no data folder (neither an absolute XDG_DATA_HOME nor HOME is set): progress lasts only "
          "this run; give --data-dir DIR to keep it\n";
}

Autoplay::Settings App::AutoplaySettings() const {
  Autoplay::Settings settings;
  if (options_.tapPace) settings.tapInterval = static_cast<float>(1.0 / *options_.tapPace);
  return settings;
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
  // Headless: no output is attached, so nothing is ever heard; muted says so in the state.
  session.engine().sound().SetMuted(true);
  if (options_.volume) session.engine().sound().SetMasterVolume(*options_.volume);
  std::optional<Autoplay> autoplay;
  if (options_.autoplay) autoplay.emplace(session, AutoplaySettings());
  std::optional<ScriptRunner> script = StartScript(session);
  if (script && !options_.frames && !options_.seconds) options_.seconds = script->script().EndTime() + kScriptTailSeconds;

  // Drawing costs time, so only the last frame is drawn, and only for a screenshot.
  std::optional<engine::OffscreenTarget> target;
  std::optional<engine::SceneRenderer> renderer;
  if (options_.screenshot) {
    target.emplace(engine::Screen::Width(), engine::Screen::Height());
    if (target->IsValid()) renderer.emplace(target->renderer(), ImagesFolder(session));
  }

  std::optional<PlayTrace> trace;
  if (options_.traceFile) {
    std::string error;
    if (!trace.emplace(*options_.traceFile, 1.0).Open(error)) {
      err_ << "pegfall: " << error << "\n";
      return 1;
    }
  }

  const auto began = Clock::now();
  const int frames = FramesToRun(session.engine().HeadlessFrameDelta());
  for (int i = 0; i < frames; ++i) {
    if (renderer && i == frames - 1) session.engine().SetRenderer(&*renderer);
    if (autoplay) autoplay->BeforeFrame();
    if (script) script->BeforeFrame();
    session.Frame();
    if (trace) trace->AfterFrame(session);
  }
  FinishScript(script);
  if (trace) trace->Close(session);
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

struct App::WindowRun {
  WindowRun(std::unique_ptr<engine::Window> openWindow, GameSession::Options options)
      : window(std::move(openWindow)), session(std::move(options)) {}

  std::unique_ptr<engine::Window> window;  // before the session: the renderer draws into it
  GameSession session;
  std::optional<Autoplay> autoplay;
  std::optional<EffectDevices> devices;  // sound and rumble for the window's run
  std::optional<ScriptRunner> script;    // started with the main scene
  std::optional<engine::SceneRenderer> renderer;
  std::optional<engine::EventPump> pump;
  engine::FramePacer pacer;
  bool booting = true;
  Clock::time_point began;  // of the boot, then of the main scene
  Clock::time_point last;   // the previous frame
  double bootDeadline = 0;
  double clockAtStart = 0;
  std::uint64_t framesRun = 0;
  std::optional<int> exitCode;  // set when the run is over
};

App::~App() = default;

std::string App::StateJson() {
  if (!run_) return {};
  return GameState::Of(run_->session).ToJson().dump();
}

int App::RunInWindow(std::unique_ptr<engine::Window> window) {
  if (options_.fps) engine::FrameRate::SetTarget(*options_.fps);
  Managers::CoreManager::LeaveFrameRateToCommandLine(options_.fps.has_value());
  run_ = std::make_unique<WindowRun>(std::move(window), SessionOptions());
  WindowRun& run = *run_;
  std::string error;
  if (!(options_.scene ? OpenNamedScene(run.session, error) : run.session.Open(error))) {
    err_ << "pegfall: " << error << "\n";
    return 1;
  }
  engine::Engine& engine = run.session.engine();
  if (options_.autoplay) run.autoplay.emplace(run.session, AutoplaySettings());
  run.devices.emplace(engine, options_.mute);
  if (options_.volume) engine.sound().SetMasterVolume(*options_.volume);
  run.renderer.emplace(run.window->renderer(), ImagesFolder(run.session));
  engine.SetRenderer(&*run.renderer);
  run.pump.emplace(engine);
  run.began = run.last = Clock::now();
  run.bootDeadline = run.session.BootDeadline();
  run.pump->Pump();
#ifdef __EMSCRIPTEN__
  // The page's own loop calls the frame from here on; this returns to let the page run.
  emscripten_set_main_loop_arg(
      [](void* app) {
        if (!static_cast<App*>(app)->Tick()) emscripten_cancel_main_loop();
      },
      this, 0, 0);
  return 0;
#else
  while (Tick()) run.pacer.Wait(run.window->RefreshRate(), run.window->VSyncInEffect());
  return *run.exitCode;
#endif
}

bool App::Tick() {
  WindowRun& run = *run_;
  if (run.exitCode) return false;
  const auto now = Clock::now();
  const float delta = std::min(std::chrono::duration<float>(now - run.last).count(), kMaxFrameDelta);
  run.last = now;
  if (!run.booting) return MainTick(delta);
  // A scene named on the command line is opened without the boot and is not the game's main scene.
  if (options_.scene) return EnterMainScene(false);
  if (!run.session.InMainScene()) return BootTick(delta);
  return EnterMainScene(true);
}

// The boot scene's frames at the real frame rate, until its main scene has had its first frame,
// the player closes the window, or boot runs past its deadline (wall time: the splash's minimum
// wait, the fetch's time-out and a little more).
bool App::BootTick(float delta) {
  WindowRun& run = *run_;
  engine::Engine& engine = run.session.engine();
  if (engine.application().QuitRequested() || engine.keyboard().WasPressedThisFrame(engine::Key::Escape)) {
    EndRun(Finish(run.session, nullptr, SecondsSince(run.began)));
    return false;
  }
  if (SecondsSince(run.began) >= run.bootDeadline) {
    err_ << "pegfall: the boot scene did not load the main scene within " << run.bootDeadline << " s\n";
    EndRun(1);
    return false;
  }
  engine.Frame(delta);
  run.pump->Pump();
  run.window->Present();
  return true;
}

// Once the main scene's first frame is on screen: says so, and the limits count from here.
bool App::EnterMainScene(bool checkMainScene) {
  WindowRun& run = *run_;
  engine::Engine& engine = run.session.engine();
  std::string error;
  if (checkMainScene && !run.session.CheckMainScene(error)) {
    err_ << "pegfall: " << error << "\n";
    EndRun(1);
    return false;
  }
  out_ << "pegfall: main scene ready" << std::endl;
  run.booting = false;
  run.script = StartScript(run.session);
  run.began = run.last = Clock::now();
  run.clockAtStart = engine::Time::Clock();
  if (LimitReached(0, 0)) {  // nothing to run: the scene as it stands
    run.renderer->Render(engine.scene());
    if (options_.screenshot && !SaveScreenshot(run.window->renderer())) failed_ = true;
    run.window->Present();
    engine.SetRenderer(nullptr);
    FinishScript(run.script);
    EndRun(Finish(run.session, run.autoplay ? &*run.autoplay : nullptr, SecondsSince(run.began)));
    return false;
  }
  run.pump->Pump();
  return true;
}

bool App::MainTick(float delta) {
  WindowRun& run = *run_;
  engine::Engine& engine = run.session.engine();
  if (run.autoplay) run.autoplay->BeforeFrame();
  if (run.script) run.script->BeforeFrame();
  engine.Frame(delta);  // draws the frame through the attached renderer
  ++run.framesRun;
  // Events that came during the frame go to the next one; a close request ends the run
  // with this frame, so the picture of the last frame is read back before it is presented.
  run.pump->Pump();
  const bool done = engine.application().QuitRequested() ||
                    engine.keyboard().WasPressedThisFrame(engine::Key::Escape) ||
                    LimitReached(run.framesRun, engine::Time::Clock() - run.clockAtStart);
  if (done && options_.screenshot && !SaveScreenshot(run.window->renderer())) failed_ = true;
  run.window->Present();
  if (!done) return true;
  engine.SetRenderer(nullptr);
  FinishScript(run.script);
  EndRun(Finish(run.session, run.autoplay ? &*run.autoplay : nullptr, SecondsSince(run.began)));
  return false;
}

void App::EndRun(int exitCode) { run_->exitCode = exitCode; }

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

bool App::LoadScript() {
  if (!options_.script) return true;
  std::vector<std::string> problems;
  std::string error;
  script_ = Script::Load(*options_.script, problems, error);
  if (!script_) {
    err_ << "pegfall: " << error << "\n";
    return false;
  }
  for (const std::string& problem : problems) err_ << "pegfall: " << problem << "\n";
  if (!problems.empty()) failed_ = true;  // the rest still plays; the run reports the failure
  return true;
}

std::optional<ScriptRunner> App::StartScript(GameSession& session) {
  if (!script_) return std::nullopt;
  const double start = session.Boot().mainSceneLoadedAt.value_or(engine::Time::Clock());
  std::optional<ScriptRunner> runner;
  runner.emplace(std::move(*script_), session.engine(), session.registry(), start, err_);
  script_.reset();
  return runner;
}

void App::FinishScript(std::optional<ScriptRunner>& runner) {
  if (!runner) return;
  runner->Finish();
  if (runner->Failed() > 0) failed_ = true;
}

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
bool framesInPage = false;  // the page's loop calls the frames

// The page says that the game's run ended (index.html), with the exit code.
EM_JS(void, SayStoppedInPage, (int exitCode), {
  if (Module.pegfallStopped) Module.pegfallStopped(exitCode);
});
#endif

// Escape closes the desktop window. A page has nothing to close: there the key would only
// freeze the game on its last picture, so it does nothing.
bool EscapeCloses(engine::Engine& engine) {
#ifdef __EMSCRIPTEN__
  (void)engine;
  return false;
#else
  return engine.keyboard().WasPressedThisFrame(engine::Key::Escape);
#endif
}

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
  const int exitCode = browserApp->Run();
  // Ended without handing the frames to the page (a bad option in the address, a missing scene).
  if (!framesInPage) SayStoppedInPage(exitCode);
  return exitCode;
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
  if (!CheckOutputsOutsideDataFolder()) return kUsageError;
  if (!CheckOutputFolders()) return 1;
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

// The data folder holds the store of the player's progress: an output written over one of its
// files (prefs.sqlite3 named as the state file, say) would replace that progress.
bool App::CheckOutputsOutsideDataFolder() {
  const std::optional<std::filesystem::path> folder = SessionOptions().dataFolder;
  if (!folder) return true;
  for (const auto& [flag, output] : options_.Outputs()) {
    const std::optional<std::string>& file = *output;
    if (!file || !CommandLine::IsInside(*file, *folder)) continue;
    err_ << "pegfall: " << flag << ": '" << *file << "' is in the data folder " << folder->string()
         << ", where the game keeps the player's progress: give a file outside it\n";
    return false;
  }
  return true;
}

// Checked before anything runs, so a typo in a path does not cost the player the session.
bool App::CheckOutputFolders() {
  for (const auto& [flag, output] : options_.Outputs()) {
    const std::optional<std::string>& file = *output;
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

// With both --frames and --seconds, whichever comes first ends the run, as in the window.
int App::FramesToRun(float frameDelta) const {
  const int frames = options_.frames.value_or(options_.seconds ? CommandLine::kMaxFrames : kDefaultFrames);
  if (options_.seconds)
    return static_cast<int>(std::min<double>(std::ceil(*options_.seconds / frameDelta - 1e-9), frames));
  return frames;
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

  if (!OpenTrace()) return 1;

  const auto began = Clock::now();
  const int frames = FramesToRun(session.engine().HeadlessFrameDelta());
  for (int i = 0; i < frames; ++i) {
    if (renderer && i == frames - 1) session.engine().SetRenderer(&*renderer);
    if (autoplay) autoplay->BeforeFrame();
    if (script) script->BeforeFrame();
    session.Frame();
    if (trace_) trace_->AfterFrame(session);
  }
  FinishScript(script);
  CloseTrace(session);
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
  double bootShownSeconds = 0;  // the boot's frame time while the window (the page) was shown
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
  if (!OpenTrace()) return 1;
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
  framesInPage = true;
  emscripten_set_main_loop_arg(
      [](void* app) {
        App& self = *static_cast<App*>(app);
        if (self.Tick()) return;
        emscripten_cancel_main_loop();
        // Said on the page: the player would otherwise see only the last picture stand still.
        SayStoppedInPage(self.run_->exitCode.value_or(0));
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
// the player closes the window, or boot runs past its deadline (frame time on show, each frame
// at most kMaxFrameDelta: the splash's minimum wait, the fetch's time-out and a little more).
bool App::BootTick(float delta) {
  WindowRun& run = *run_;
  engine::Engine& engine = run.session.engine();
  if (engine.application().QuitRequested() || EscapeCloses(engine)) {
    EndRun(Finish(run.session, nullptr, SecondsSince(run.began)));
    return false;
  }
  // Only time on show counts: a page put in the background during the boot gets no frames (and
  // a hidden window's game clock stands still), and must not find its boot over when shown.
  if (engine.application().IsVisible()) run.bootShownSeconds += delta;
  if (run.bootShownSeconds >= run.bootDeadline) {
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
  if (trace_) trace_->AfterFrame(run.session);
  // Events that came during the frame go to the next one; a close request ends the run
  // with this frame, so the picture of the last frame is read back before it is presented.
  run.pump->Pump();
  const bool done = engine.application().QuitRequested() ||
                    EscapeCloses(engine) ||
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
  CloseTrace(session);
  session.engine().Quit();
  if (options_.stateFile) {
    std::string error;
    if (!GameState::Of(session).WriteTo(*options_.stateFile, error)) {
      err_ << "pegfall: " << error << "\n";
      failed_ = true;
    }
  }
  PlaySummary::Of(session, autoplay, wallSeconds).Print(out_);
  // The summary is an output too: a full disk or a closed pipe behind stdout fails the run.
  if (!out_.flush()) {
    err_ << "pegfall: the summary could not be written to the standard output\n";
    failed_ = true;
  }
  return failed_ ? 1 : 0;
}

// --trace-file: opened before the main scene's first frame, written after each of its frames.
bool App::OpenTrace() {
  if (!options_.traceFile) return true;
  std::string error;
  if (trace_.emplace(*options_.traceFile, 1.0).Open(error)) return true;
  err_ << "pegfall: " << error << "\n";
  trace_.reset();
  return false;
}

// The closing line; a trace that could not be written in full fails the run.
void App::CloseTrace(GameSession& session) {
  if (!trace_) return;
  std::string error;
  if (!trace_->Close(session, error)) {
    err_ << "pegfall: " << error << "\n";
    failed_ = true;
  }
  trace_.reset();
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

#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/PlayTrace.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"

class Autoplay;
struct SDL_Renderer;
namespace engine {
class EventPump;
class FramePacer;
class Window;
}  // namespace engine

// Runs the game as the command line asks; returns the process exit code.
//
// In a window (the default): a GameSession plays the build from its boot scene, and each loop
// pumps the window's events, runs one engine frame with the real time since the last one
// (at most 0.1 s), draws it through a SceneRenderer attached to the engine, presents it and
// keeps to the frame rate. The boot scene's splash shows until it has loaded the main scene;
// once the main scene's first frame is on screen it prints "pegfall: main scene ready". Then
// it plays until the window is closed, on Escape, or after --frames / --seconds (counted from
// there). With no display it says so in one line and runs headless instead.
//
// Headless (--headless, or no display): the same session on fixed 1/60 s frames, with no video
// at all, booting through the boot scene first (GameSession::Start); --frames / --seconds count
// from the main scene; without --frames / --seconds / --autoplay it plays a minute of autoplay.
//
// Both ways end alike: the engine's quit hooks, the state file (--state-file), the screenshot
// of the last frame (--screenshot) and the play summary. A file that cannot be written is
// named in one line and the exit code is 1.
class App {
 public:
  // What a command line that cannot be run ends with (an unknown flag, a bad value).
  static constexpr int kUsageError = 2;

  App(CommandLine options, std::ostream& out, std::ostream& err);
  ~App();
  int Run();
  // The whole program: parses the arguments after the program name and runs them; an error in
  // them is one line on `err` and kUsageError.
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  // The game's state as the state file has it (JSON), for the page that runs the game; empty
  // before the window run has its session open.
  std::string StateJson();

 private:
  // The frame that makes the picture for --screenshot: drawn, not yet presented.
  struct Capture {
    bool wanted = false;
    bool saved = false;
  };

  // Everything a run in a window holds on to between frames (App.cpp).
  struct WindowRun;

  bool CheckOutputsOutsideDataFolder();
  bool CheckOutputFolders();
  void WarnIfNothingIsKept() const;
  int RunHeadless();
  int RunInWindow(std::unique_ptr<engine::Window> window);
  // One pass of the window loop: the desktop repeats it, keeping the frame rate between passes;
  // the browser calls it once per animation frame, so the page is never blocked. False once
  // the run is over (its exit code is then in run_).
  bool Tick();
  bool BootTick(float delta);
  bool EnterMainScene(bool checkMainScene);
  bool MainTick(float delta);
  void EndRun(int exitCode);
  GameSession::Options SessionOptions() const;
  // The autoplayer's settings, with --tap-pace applied.
  Autoplay::Settings AutoplaySettings() const;
  bool StartSession(GameSession& session);
  bool OpenNamedScene(GameSession& session, std::string& error);
  int FramesToRun(float frameDelta) const;
  bool LimitReached(std::uint64_t framesRun, double secondsRun) const;
  bool SaveScreenshot(SDL_Renderer* renderer);
  int Finish(GameSession& session, const Autoplay* autoplay, double wallSeconds);
  // --script: read before the session starts; played from the main scene's load.
  bool LoadScript();
  bool OpenTrace();
  void CloseTrace(GameSession& session);
  std::optional<ScriptRunner> StartScript(GameSession& session);
  void FinishScript(std::optional<ScriptRunner>& runner);

  CommandLine options_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;  // a file could not be written: the run ends with 1
  std::optional<Script> script_;
  std::optional<PlayTrace> trace_;  // --trace-file, for the length of the run
  std::unique_ptr<WindowRun> run_;
};

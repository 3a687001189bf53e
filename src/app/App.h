#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"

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
  int Run();
  // The whole program: parses the arguments after the program name and runs them; an error in
  // them is one line on `err` and kUsageError.
  static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  // The frame that makes the picture for --screenshot: drawn, not yet presented.
  struct Capture {
    bool wanted = false;
    bool saved = false;
  };

  enum class BootEnd { MainScene, Closed, Failed };

  bool CheckOutputFolders();
  BootEnd ShowBoot(GameSession& session, engine::Window& window, engine::EventPump& pump, engine::FramePacer& pacer);
  int RunHeadless();
  int RunInWindow(engine::Window& window);
  GameSession::Options SessionOptions() const;
  bool StartSession(GameSession& session);
  bool OpenNamedScene(GameSession& session, std::string& error);
  int FramesToRun(float frameDelta) const;
  bool LimitReached(std::uint64_t framesRun, double secondsRun) const;
  bool SaveScreenshot(SDL_Renderer* renderer);
  int Finish(GameSession& session, const Autoplay* autoplay, double wallSeconds);

  CommandLine options_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;  // a file could not be written: the run ends with 1
};

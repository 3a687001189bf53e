#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/core/Application.h"
#include "platform/core/FrameHandOver.h"
#include "platform/core/FrameRenderer.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics3d/Physics3DWorld.h"
#include "platform/pool/ObjectPool.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenRunner.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/haptics/Haptics.h"

namespace engine {

// The host engine: it owns the loaded scene, the routine scheduler, the input system, the
// tween runner, the 2D physics world, the object pool (template instances kept for reuse) and
// the application state (focus, visibility, quit request), and runs the frame.
//
// One frame (Frame), top to bottom:
//   1. clocks: unscaled delta (given by the driver), scaled delta = unscaled x time scale,
//      game clock += scaled delta;
//      then the work other threads handed over since the last frame runs (FrameHandOver);
//   2. a scene load requested since the last frame is carried out (the old scene destroyed
//      except its survivors, the new one built: objects and fields first, then creation and
//      enable hooks), then the scene-loaded notification;
//   3. input: the key, mouse and finger events fed since the last frame are taken in, fingers
//      updated, finger notifications raised (only while a TouchController is enabled), then
//      UI buttons pressed and clicked by those fingers (always; ButtonPresser);
//   4. before-first-frame hooks of every component enabled since the last frame;
//   5. fixed steps while the accumulator allows (at most kMaxFixedStepsPerFrame): fixed-step
//      hooks, the 2D then the 3D physics step, each with its buffered trigger and collision
//      notifications;
//   6. per-frame hooks;
//   7. routines waiting for the next frame or for elapsed seconds resume;
//   8. tweens advance by the scaled delta (those on unscaled time by the unscaled delta);
//   9. after-frame hooks;
//  10. deferred destruction is carried out;
//  11. render (when a renderer is attached, SetRenderer);
//  12. routines waiting for the end of the frame resume; deferred destruction again.
// Within a phase, components run in creation order.
//
// One engine runs at a time (Current()); it is made and driven on the main thread.
class Engine {
 public:
  // Fills a fresh scene with a scene's objects.
  using SceneBuild = std::function<void(Scene&)>;
  // A scene in the build list: its name and how to read it. `prepare` reads and checks the
  // scene's content without touching the loaded scene and returns its build, or an empty build
  // (after logging why) when the content is bad; then the loaded scene stays as it is. An
  // entry without `prepare` is an empty scene.
  struct SceneEntry {
    std::string name;
    std::function<SceneBuild()> prepare;
  };

  static constexpr int kMaxFixedStepsPerFrame = 8;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  // The 2D physics world: stepped once per fixed step, with its notifications after the step.
  Physics2DWorld& physics2d() { return physics2d_; }
  // The 3D physics world: stepped right after the 2D one, by the same fixed step.
  Physics3DWorld& physics3d() { return physics3d_; }
  // Reuses template instances (balls, effects) in the engine's scene.
  ObjectPool& pool() { return pool_; }
  TweenRunner& tweens() { return tweens_; }
  TouchInput& touch() { return input_.touch(); }
  Keyboard& keyboard() { return input_.keyboard(); }
  Mouse& mouse() { return input_.mouse(); }
  // Turns fingers into UI button clicks in the input phase (read-only: it feeds itself).
  const ButtonPresser& buttonPresser() const { return input_.buttons(); }
  // Focus, visibility and the quit request, fed by the window layer between frames.
  Application& application() { return application_; }
  // Where worker threads post work for the frame thread; closed when the engine goes.
  std::weak_ptr<FrameHandOver> handOver() const { return handOver_; }
  // The haptics and sound libraries: every play is recorded; the window attaches the devices.
  Haptics& haptics() { return haptics_; }
  SoundPlayer& sound() { return sound_; }

  // Runs one frame that lasted `unscaledDelta` real seconds.
  void Frame(float unscaledDelta);
  // Headless driving: `count` frames of a fixed length (1/60 s by default), deterministic.
  void RunFrames(int count);
  void SetHeadlessFrameDelta(float seconds) { headlessFrameDelta_ = seconds; }
  float HeadlessFrameDelta() const { return headlessFrameDelta_; }

  void SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }
  const std::vector<SceneEntry>& BuildList() const { return buildList_; }
  // Asks for the scene at `buildIndex` to replace the loaded one at the start of the next
  // frame. An index outside the build list is refused with an error.
  bool LoadScene(int buildIndex);
  // Loads at once (for start-up and tests); returns false, keeping the loaded scene, if the
  // scene's content could not be read.
  bool LoadSceneNow(int buildIndex);
  // Raised after a scene has been loaded, with its build index.
  Action<int> SceneLoaded;

  // The renderer called in phase 11 of every frame; nullptr (the default) draws nothing, which is
  // how tests and headless runs without a screenshot skip the cost. Not owned.
  void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  FrameRenderer* Renderer() const { return renderer_; }

  // Calls every active component's application-quit hook.
  void Quit();

 private:
  static inline Engine* current_ = nullptr;

  void AdvanceClocks(float unscaledDelta);
  void CarryOutRequestedSceneLoad();
  void RunFixedSteps();
  void RunHook(void (Component::*hook)());

  std::shared_ptr<FrameHandOver> handOver_ = std::make_shared<FrameHandOver>();
  RoutineScheduler routines_;
  TweenRunner tweens_;
  InputSystem input_;
  Application application_;
  Haptics haptics_;    // before the scene, whose components play through them
  SoundPlayer sound_;
  Physics2DWorld physics2d_;  // before the scene, whose bodies and colliders live in it
  Physics3DWorld physics3d_;  // likewise
  std::unique_ptr<Scene> scene_;
  ObjectPool pool_;  // after the scene it works on
  std::vector<SceneEntry> buildList_;
  FrameRenderer* renderer_ = nullptr;
  int requestedScene_ = -1;
  double fixedAccumulator_ = 0;
  float headlessFrameDelta_ = 1.f / 60.f;
};

}  // namespace engine

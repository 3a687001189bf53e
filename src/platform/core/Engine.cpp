#include "platform/core/Engine.h"

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace engine {

namespace {
// Teardown hooks that create objects at every round would go on for ever; past this many rounds
// what is left goes with the scene.
constexpr int kMaxTeardownRounds = 16;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()), pool_(*scene_) {
  if (current_) Log::Warning("A second engine was started; the newest one is now current");
  current_ = this;
  Time::Reset();
}

Engine::~Engine() {
  handOver_->Close();  // nothing handed over is delivered to a dying engine
  // The scene goes first, while the scheduler its components' routines belong to still exists.
  // Its objects are torn down while scene() still answers: teardown hooks may look the scene
  // up (a one-instance component whose instance has already gone searches it). They may also
  // create objects (an effect spawned on destruction), which are torn down in the next round.
  for (int round = 0; round < kMaxTeardownRounds; ++round) {
    const std::vector<GameObject*> roots = scene_->RootObjects();
    if (roots.empty()) break;
    for (GameObject* root : roots) scene_->DestroyImmediate(*root);
  }
  scene_.reset();
  if (current_ == this) current_ = nullptr;
}

void Engine::Frame(float unscaledDelta) {
  AdvanceClocks(unscaledDelta);
  handOver_->RunPending();
  CarryOutRequestedSceneLoad();
  input_.Update(*scene_, Time::UnscaledDelta());
  scene_->RunPendingStarts();
  RunFixedSteps();
  RunHook(&Component::OnFrame);
  routines_.ResumeFrameWaits();
  tweens_.Advance(Time::Delta(), Time::UnscaledDelta());
  RunHook(&Component::OnAfterFrame);
  // Preferences the store's file refused are written back from here, never waiting for it.
  Prefs::RetryUnwritten();
  scene_->FlushDestroyed();
  if (renderer_) renderer_->Render(*scene_);
  routines_.ResumeEndOfFrame();
  scene_->FlushDestroyed();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame(headlessFrameDelta_);
}

void Engine::AdvanceClocks(float unscaledDelta) {
  if (!(unscaledDelta >= 0)) unscaledDelta = 0;
  ++Time::frameCount_;
  Time::unscaledDelta_ = unscaledDelta;
  Time::delta_ = unscaledDelta * Time::scale_;
  Time::clock_ += Time::delta_;
  Time::unscaledClock_ += unscaledDelta;
  fixedAccumulator_ += Time::delta_;
}

void Engine::RunFixedSteps() {
  const double step = Time::fixedDelta_;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    Time::inFixedStep_ = true;
    RunHook(&Component::OnFixedStep);
    physics2d_.Step(static_cast<float>(step));  // the step, then its buffered notifications
    physics3d_.Step(static_cast<float>(step));
    Time::inFixedStep_ = false;
  }
  // A frame that fell far behind does not owe the physics a burst of catch-up steps.
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
}

void Engine::RunHook(void (Component::*hook)()) {
  scene_->RunFrameHook(hook);
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("There is no scene at build index " + std::to_string(buildIndex) + " (the build has " +
               std::to_string(buildList_.size()) + ")");
    return false;
  }
  requestedScene_ = buildIndex;
  return true;
}

void Engine::CarryOutRequestedSceneLoad() {
  if (requestedScene_ < 0) return;
  const int index = requestedScene_;
  requestedScene_ = -1;
  LoadSceneNow(index);
}

bool Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("There is no scene at build index " + std::to_string(buildIndex) + " (the build has " +
               std::to_string(buildList_.size()) + ")");
    return false;
  }
  const SceneEntry& entry = buildList_[buildIndex];
  SceneBuild build;
  if (entry.prepare) {
    build = entry.prepare();
    if (!build) {
      Log::Error("The scene '" + entry.name + "' could not be loaded; the loaded scene stays");
      return false;
    }
  }
  scene_->DestroyAllExceptSurvivors();
  scene_->SetIdentity(buildIndex, entry.name);
  scene_->BeginBatch();
  if (build) build(*scene_);
  scene_->EndBatch();
  SceneLoaded.Raise(buildIndex);
  return true;
}

void Engine::Quit() {
  const auto& components = scene_->ComponentsInOrder();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (Component* c = components[i]; c && c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace engine

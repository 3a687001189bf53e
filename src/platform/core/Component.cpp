/*
 * Runs a component's lifecycle hooks, with flags that keep each step from repeating. RunEnable
 * lists the component with its scene and queues its start, RunDisable unlists it, and RunDestroy
 * disables it and stops its routines before marking it dead.
 */
#include "platform/core/Component.h"

#include <utility>

#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation only the flag changes; RunEnable reads it later.
  if (!created_ || !IsAlive()) return;
  if (enabled_) {
    if (owner_->ActiveInHierarchy()) RunEnable();
  } else {
    RunDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  if (!scheduler) {
    Log::Error("A routine can only start while an engine is running");
    return {};
  }
  if (!IsAlive() || markedForDestroy_ || !owner_->ActiveInHierarchy()) {
    // A routine cannot outlive its owner's activity, so it would end before running.
    return {};
  }
  return scheduler->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->Stop(handle);
}

void Component::StopAllRoutines() {
  if (liveRoutines_ == 0) return;
  if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->StopOwnedBy(*this);
}

void Component::RunCreate() {
  if (created_) return;
  created_ = true;
  OnCreate();
}

void Component::RunEnable() {
  if (enabledState_ || !enabled_ || markedForDestroy_ || !IsAlive()) return;
  // Set before the hook runs, so disabling from inside OnEnable finds the state on and RunDisable
  // does its work.
  enabledState_ = true;
  owner_->scene().ListEnabled(*this);
  OnEnable();
  // Asked again because OnEnable may have ended this component's life.
  if (!started_ && IsAlive()) owner_->scene().QueueStart(*this);
}

void Component::RunDisable() {
  if (!enabledState_) return;
  enabledState_ = false;
  owner_->scene().UnlistEnabled(*this);
  OnDisable();
}

void Component::RunStart() {
  if (started_) return;
  started_ = true;
  OnBeforeFirstFrame();
}

void Component::RunDestroy() {
  if (!IsAlive()) return;
  RunDisable();
  StopAllRoutines();
  // A component that never had OnCreate gets no OnDestroy either, but is still marked dead.
  if (created_) OnDestroy();
  MarkDead();
}

}  // namespace engine

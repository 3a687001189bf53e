/*
 * Start puts a routine in a record and runs it to its first wait. The wait comes back through
 * ParkCurrent, which queues the record's index and generation, and the two Resume passes later
 * take those queues and continue the routines. Finish alone returns a record to the free list, and
 * its generation bump makes old handles and queue entries stale. A routine stopped while it is on
 * the call stack is only marked, and ends when it suspends.
 */
#include "platform/core/RoutineScheduler.h"

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
// Game-clock sums of 1/60 s steps are not exact; a wait of 0.05 s must still resume on the
// third frame, so "at least that much time" allows for rounding far below a frame.
constexpr double kClockTolerance = 1e-7;
}  // namespace

RoutineScheduler::RoutineScheduler() { current_ = this; }

RoutineScheduler::~RoutineScheduler() {
  for (Record& record : records_)
    if (record.state != State::Free && record.handle) record.handle.destroy();
  if (current_ == this) current_ = nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  std::uint32_t index;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Record& record = records_[index];
  record.handle = routine.Release();
  record.owner = &owner;
  record.state = State::Running;
  record.handle.promise().record = index;
  ++owner.liveRoutines_;
  // Taken before Resume: the first run may end the routine, which leaves this handle stale, or
  // start others, which can move the records and invalidate `record`.
  const RoutineHandle handle{index, record.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
  records_[index].state = State::Running;
  // No reference into records_ across resume(): the routine may start others, which can grow it.
  records_[index].handle.resume();
  Record& record = records_[index];
  // A wait that took hold leaves Parked. Stopping means the routine was stopped during this run,
  // and Running that it suspended without being parked, so no queue would resume it.
  if (record.handle.done() || record.state == State::Stopping || record.state == State::Running)
    Finish(index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
  Record& record = records_[index];
  if (record.state == State::Free) return;
  // The record is fully released before destroy(), which runs the destructors of the routine's
  // locals; these may start or stop routines themselves.
  Routine::Handle handle = std::exchange(record.handle, {});
  if (Component* owner = record.owner.Get()) --owner->liveRoutines_;
  record.owner = nullptr;
  record.state = State::Free;
  ++record.generation;
  free_.push_back(index);
  handle.destroy();
}

void RoutineScheduler::ParkCurrent(Routine::Handle handle, Wait wait, float seconds) {
  if (current_) current_->Park(handle.promise().record, wait, seconds);
}

void RoutineScheduler::Park(std::uint32_t index, Wait wait, float seconds) {
  Record& record = records_[index];
  if (record.state == State::Stopping) return;  // Resume destroys it when this returns
  record.state = State::Parked;
  record.wait = wait;
  record.parkFrame = Time::FrameCount();
  record.resumeAt = Time::Clock() + static_cast<double>(seconds);
  const Entry entry{index, record.generation};
  (wait == Wait::EndOfFrame ? endOfFrameWaits_ : frameWaits_).push_back(entry);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.slot >= records_.size()) return;
  Record& record = records_[handle.slot];
  if (record.generation != handle.generation || record.state == State::Free) return;
  if (record.state == State::Running) {
    record.state = State::Stopping;  // it is on the call stack; Resume ends it
  } else if (record.state == State::Parked) {
    Finish(handle.slot);
  }
}

void RoutineScheduler::StopOwnedBy(Component& owner) {
  // Goes by index because Stop can run destructors that grow the records. A routine that is
  // running now is only marked and still counts as live, so the scan then reaches the end.
  for (std::uint32_t i = 0; i < records_.size() && owner.liveRoutines_ > 0; ++i) {
    const Record& record = records_[i];
    if (record.state != State::Free && record.owner == &owner)
      Stop({i, record.generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle.slot < records_.size() && records_[handle.slot].generation == handle.generation &&
         records_[handle.slot].state != State::Free;
}

bool RoutineScheduler::IsParked(const Entry& entry) const {
  const Record& record = records_[entry.index];
  return record.generation == entry.generation && record.state == State::Parked;
}

bool RoutineScheduler::IsDue(const Record& record) const {
  // Even WaitSeconds{0} begun in frame 10 is not due before frame 11.
  if (Time::FrameCount() <= record.parkFrame) return false;
  if (record.wait == Wait::NextFrame) return true;
  return Time::Clock() + kClockTolerance >= record.resumeAt;
}

void RoutineScheduler::ResumeFrameWaits() {
  // The swap leaves an empty queue for waits begun during this pass, so the loop walks a list that
  // does not change.
  processing_.swap(frameWaits_);
  for (const Entry& entry : processing_) {
    if (!IsParked(entry)) continue;
    const Record& record = records_[entry.index];
    const Component* owner = record.owner.Get();
    if (!owner) {
      Finish(entry.index);
      continue;
    }
    // A routine whose owner is marked keeps its place without running; once the owner is dead, the
    // branch above finishes it.
    if (!IsDue(record) || owner->IsMarkedForDestroy()) {
      frameWaits_.push_back(entry);
      continue;
    }
    Resume(entry.index);
  }
  processing_.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
  processing_.swap(endOfFrameWaits_);
  for (const Entry& entry : processing_) {
    if (!IsParked(entry)) continue;
    const Component* owner = records_[entry.index].owner.Get();
    if (!owner) {
      Finish(entry.index);
    } else if (owner->IsMarkedForDestroy()) {
      endOfFrameWaits_.push_back(entry);
    } else {
      Resume(entry.index);
    }
  }
  processing_.clear();
}

}  // namespace engine

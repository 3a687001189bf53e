#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

namespace engine {

class Component;

// Owns every started routine's coroutine frame and resumes each at the moment its wait asks
// for. The engine owns one and calls the two Resume passes from its frame. A routine belongs
// to the component that started it: stopping the component's routines (on destroy or on
// deactivation of its object) destroys their frames; a routine that stops itself, or whose
// owner dies while it runs, is destroyed as soon as it next suspends.
class RoutineScheduler {
 public:
  enum class Wait : std::uint8_t { Seconds, NextFrame, EndOfFrame };

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The scheduler of the running engine (null when none runs).
  static RoutineScheduler* Current() { return current_; }

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t LiveCount() const { return records_.size() - free_.size(); }

  // Seconds and next-frame waits that are due (the frame's routine phase).
  void ResumeFrameWaits();
  // End-of-frame waits begun before this pass.
  void ResumeEndOfFrame();

  // Called by the awaitables of a suspending routine.
  static void ParkCurrent(Routine::Handle handle, Wait wait, float seconds);

 private:
  enum class State : std::uint8_t { Free, Running, Parked, Stopping };
  struct Record {
    Routine::Handle handle;
    Ref<Component> owner;
    std::uint32_t generation = 1;
    State state = State::Free;
    Wait wait = Wait::NextFrame;
    std::uint64_t parkFrame = 0;
    double resumeAt = 0;
  };
  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  static inline RoutineScheduler* current_ = nullptr;

  void Park(std::uint32_t index, Wait wait, float seconds);
  void Resume(std::uint32_t index);
  void Finish(std::uint32_t index);
  bool IsParked(const Entry& entry) const;
  bool IsDue(const Record& record) const;

  std::vector<Record> records_;
  std::vector<std::uint32_t> free_;
  std::vector<Entry> frameWaits_;
  std::vector<Entry> endOfFrameWaits_;
  std::vector<Entry> processing_;
};

}  // namespace engine

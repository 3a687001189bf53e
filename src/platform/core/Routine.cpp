/*
 * Connects coroutines to the engine. Their frames come from and return to RoutineFrameAllocator,
 * an exception that escapes a routine is logged, and each wait parks the suspending coroutine with
 * the current scheduler. A Routine destroys the coroutine it holds unless Release has handed it
 * over.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/RoutineFrameAllocator.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/log/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // Rethrowing is how the exception in flight gets its type back. None of the handlers passes it
  // on, so the coroutine goes to its final suspend and reads as done.
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("A routine stopped on an exception: ") + error.what());
  } catch (...) {
    Log::Error("A routine stopped on an exception");
  }
}

void* Routine::promise_type::operator new(std::size_t size) {
  return RoutineFrameAllocator::Allocate(size);
}

void Routine::promise_type::operator delete(void* block, std::size_t size) noexcept {
  RoutineFrameAllocator::Free(block, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle handle) const {
  RoutineScheduler::ParkCurrent(handle, RoutineScheduler::Wait::Seconds, seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
  RoutineScheduler::ParkCurrent(handle, RoutineScheduler::Wait::NextFrame, 0);
}

void EndOfFrame::await_suspend(Routine::Handle handle) const {
  RoutineScheduler::ParkCurrent(handle, RoutineScheduler::Wait::EndOfFrame, 0);
}

}  // namespace engine

#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

// A stepped routine: a C++20 coroutine that a component starts with StartRoutine and that
// suspends only at the waits below. It does nothing until started; once started it runs at
// once up to its first wait. Its frame comes from a recycling allocator, so starting routines
// in steady play allocates nothing once warm.
//
//   Routine Blink() {
//     while (true) { Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
class Routine {
 public:
  struct promise_type {
    std::uint32_t record = 0xffffffffu;  // the scheduler's record of this routine

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to the scheduler, which owns it from then on.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resumes on the first frame at which at least `seconds` of scaled time have passed since the
// wait began (never on the frame it began). A time scale of 0 holds it.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the per-frame hooks.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering (or the next frame's end, when the
// wait began during this frame's end-of-frame pass).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work that other threads hand to the frame thread. A worker posts a closure from any thread;
// the engine runs every closure posted so far at one fixed point of the frame (right after the
// clocks advance, before a requested scene load), in the order they were posted. A closure is
// never run inside Post, so a caller's own call always returns before its result is delivered.
//
// The engine owns the hand-over through a shared pointer and closes it when it shuts down;
// workers keep a weak pointer (Engine::handOver()), so a post after the engine is gone finds
// nothing and is dropped, and nothing is ever delivered to a dead engine.
class FrameHandOver {
 public:
  using Work = std::function<void()>;

  // Queues `work` for the next frame; false (dropping it) once closed.
  bool Post(Work work);
  // Runs what was posted before this call; work posted meanwhile waits for the next frame.
  void RunPending();
  // Drops what is queued and refuses later posts.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Work> pending_;
  bool closed_ = false;
};

}  // namespace engine

/*
 * One mutex guards the queue and the closed flag; no closure runs while it is held.
 */
#include "platform/core/FrameHandOver.h"

#include <utility>

namespace engine {

bool FrameHandOver::Post(Work work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  pending_.push_back(std::move(work));
  return true;
}

void FrameHandOver::RunPending() {
  std::vector<Work> due;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so a running closure can call Post without deadlock.
    due.swap(pending_);
  }
  for (Work& work : due) work();
}

void FrameHandOver::Close() {
  // Declared outside the lock's block so dropped closures are destroyed after its release.
  std::vector<Work> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(pending_);
  }
}

bool FrameHandOver::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace engine

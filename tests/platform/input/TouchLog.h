#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Finger.h"
#include "platform/input/TouchInput.h"
#include "platform/math/Vector2.h"

namespace input_tests {

// One finger notification as a listener saw it.
struct Notice {
  std::string kind;  // "down", "up", "tap"
  int index = 0;
  engine::Vector2 position;
  bool tapped = false;
  std::uint64_t frame = 0;
  bool operator==(const Notice&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << n.kind << "#" << n.index << " (" << n.position.x << ", " << n.position.y << ")"
             << (n.tapped ? " tapped" : "") << " @" << n.frame;
}

// Listens to all three finger notifications of a touch input and keeps them in arrival order.
class TouchLog {
 public:
  explicit TouchLog(engine::TouchInput& touch) : touch_(&touch) {
    down_ = touch.FingerDown.Add([this](const engine::Finger& f) { Note("down", f); });
    up_ = touch.FingerUp.Add([this](const engine::Finger& f) { Note("up", f); });
    tap_ = touch.FingerTap.Add([this](const engine::Finger& f) { Note("tap", f); });
  }
  ~TouchLog() {
    touch_->FingerDown.Remove(down_);
    touch_->FingerUp.Remove(up_);
    touch_->FingerTap.Remove(tap_);
  }
  TouchLog(const TouchLog&) = delete;
  TouchLog& operator=(const TouchLog&) = delete;

  // Everything noted since the last call.
  std::vector<Notice> Drain() { return std::exchange(notices_, {}); }
  // The full fingers handed to the notifications, in the same order.
  const std::vector<engine::Finger>& Fingers() const { return fingers_; }

 private:
  void Note(const char* kind, const engine::Finger& f) {
    notices_.push_back({kind, f.index, f.screenPosition, f.tapped, engine::Time::FrameCount()});
    fingers_.push_back(f);
  }

  engine::TouchInput* touch_;
  engine::Action<const engine::Finger&>::Token down_, up_, tap_;
  std::vector<Notice> notices_;
  std::vector<engine::Finger> fingers_;
};

}  // namespace input_tests

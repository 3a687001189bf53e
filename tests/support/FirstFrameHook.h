#pragma once

#include <functional>
#include <utility>

#include "platform/core/Component.h"

namespace testing_support {

// Runs a check once, in the frame hooks of the first frame it takes part in: after every
// start-up hook of that frame, before its end (where end-of-frame waits resume).
class FirstFrameHook : public engine::Component {
 public:
  explicit FirstFrameHook(std::function<void()> check) : check_(std::move(check)) {}
  void OnFrame() override {
    if (check_) std::exchange(check_, nullptr)();
  }

 private:
  std::function<void()> check_;
};

}  // namespace testing_support

#pragma once

#include <functional>

#include "platform/actions/Action.h"
#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Runs a numbered command a given number of times, spread evenly over time instead of all in one
// frame, then raises OnCommandsCompleted, logs how long the run took and destroys its own scene
// object ("multi_command"). A slow frame runs as many commands as periods have passed, so the
// run keeps to its total duration; commands are numbered 0 to count - 1, in order.
//
// A period that is not a positive number, a negative count or an empty command is refused when
// the runner is created: it logs an error, runs nothing, never completes, and removes its object
// on its first frame (a period of 0 would otherwise run every command in one frame forever after).
class MultiCommandPerFrame : public engine::Component {
 public:
  static constexpr const char* kObjectName = "multi_command";
  using MultiCommand = std::function<void(int commandIndex)>;

  // Period: the smaller of maxTotalDuration / numberOfCommand and maximumPeriod. The caller may
  // subscribe to OnCommandsCompleted before the next frame.
  static MultiCommandPerFrame* Create(MultiCommand command, int numberOfCommand, float maxTotalDuration,
                                      float maximumPeriod);

  engine::Action<> OnCommandsCompleted;

  float CommandPeriod() const { return _commandPeriod; }
  int CommandCounter() const { return _commandCounter; }

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Complete();

  float _commandPeriod = 0;
  int _totalCommandCount = 0;
  MultiCommand _command;
  int _commandCounter = 0;
  float remainderTimer = 0;
  double bornTime = 0;
  bool refused_ = false;
};

}  // namespace Core::HelperComponents

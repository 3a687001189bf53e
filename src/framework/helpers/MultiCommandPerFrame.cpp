#include "framework/helpers/MultiCommandPerFrame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

namespace {
// The shortest text that reads back as the same float ("0.5", "1.0166667").
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

MultiCommandPerFrame* MultiCommandPerFrame::Create(MultiCommand command, int numberOfCommand, float maxTotalDuration,
                                                   float maximumPeriod) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("MultiCommandPerFrame needs a running engine");
    return nullptr;
  }
  auto* runner = engine->scene().CreateObject(kObjectName).AddComponent<MultiCommandPerFrame>();
  runner->_totalCommandCount = numberOfCommand;
  runner->_command = std::move(command);
  runner->_commandPeriod =
      std::min(maxTotalDuration / static_cast<float>(numberOfCommand), maximumPeriod);
  if (!runner->_command) {
    engine::Log::Error("MultiCommandPerFrame refused: it was given no command to run; nothing will run");
    runner->refused_ = true;
  } else if (numberOfCommand < 0 || !(runner->_commandPeriod > 0) || !std::isfinite(runner->_commandPeriod)) {
    engine::Log::Error("MultiCommandPerFrame refused: " + std::to_string(numberOfCommand) +
                       " commands need a count of 0 or more and a positive period (got " +
                       FloatText(runner->_commandPeriod) + " s); nothing will run");
    runner->refused_ = true;
  }
  return runner;
}

void MultiCommandPerFrame::OnBeforeFirstFrame() { bornTime = engine::Time::Clock(); }

void MultiCommandPerFrame::OnFrame() {
  if (refused_) {
    engine::Destroy(&gameObject());
    return;
  }
  remainderTimer += engine::Time::Delta();
  // Counted in float, as the timer itself is: a frame of 0.5 s at a period of 0.1 s is five
  // periods, where a division in double would see 4.9999999 and hold one back for a frame.
  const double periods = std::floor(remainderTimer / _commandPeriod);
  if (periods < 1) return;
  // Only the commands still owed can run, however many periods a long frame spanned.
  const double owed = std::max(0, _totalCommandCount - _commandCounter);
  const int toRun = static_cast<int>(std::min(periods, owed));
  for (int i = 0; i < toRun && _commandCounter < _totalCommandCount; ++i) {
    _command(_commandCounter);
    ++_commandCounter;
  }
  remainderTimer -= _commandPeriod * static_cast<float>(periods);
  if (_commandCounter == _totalCommandCount) Complete();
}

void MultiCommandPerFrame::Complete() {
  OnCommandsCompleted.Raise();
  engine::Log::Info("Total time of commands " + FloatText(static_cast<float>(engine::Time::Clock() - bornTime)));
  engine::Destroy(&gameObject());
}

void MultiCommandPerFrame::Register(engine::ComponentRegistry& registry) {
  registry.Register<MultiCommandPerFrame>("MultiCommandPerFrame");
}

}  // namespace Core::HelperComponents

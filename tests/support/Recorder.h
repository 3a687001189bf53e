#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace testing_support {

// A shared journal of lifecycle calls, "<name>.<moment>@<frame>" per line.
using Journal = std::vector<std::string>;

// A component that writes every hook it receives to a journal, with the frame it came in, so
// that tests can compare the whole order against a table.
class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnBeforeFirstFrame() override {
    Note("start");
    if (routineAtEndOfFrame) StartRoutine(EndOfFrameOnce());
    if (routineNextFrame) StartRoutine(NextFrameOnce());
  }
  void OnFixedStep() override { Note("fixed"); }
  void OnFrame() override { Note("frame"); }
  void OnAfterFrame() override { Note("after"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationQuit() override { Note("quit"); }

  bool routineAtEndOfFrame = false;  // its start hook begins an end-of-frame wait
  bool routineNextFrame = false;     // its start hook begins a next-frame wait

 private:
  engine::Routine EndOfFrameOnce() {
    co_await engine::EndOfFrame{};
    Note("endofframe");
  }
  engine::Routine NextFrameOnce() {
    co_await engine::NextFrame{};
    Note("nextframe");
  }
  void Note(const char* moment) {
    journal_->push_back(name_ + "." + moment + "@" + std::to_string(engine::Time::FrameCount()));
  }

  Journal* journal_;
  std::string name_;
};

}  // namespace testing_support

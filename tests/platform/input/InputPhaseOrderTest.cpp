#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.h"
#include "platform/input/Finger.h"
#include "platform/input/Key.h"
#include "platform/input/TouchController.h"
#include "support/Recorder.h"
#include "support/World.h"

using engine::Finger;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Writes the finger notifications and the keys it sees into the same journal as the Recorder,
// so the input phase can be placed among the lifecycle hooks.
class InputWitness : public engine::Component {
 public:
  explicit InputWitness(Journal& journal) : journal_(&journal) {}

  void OnCreate() override {
    auto& touch = engine::Engine::Current()->touch();
    touch.FingerDown.Add(this, &InputWitness::Down);
    touch.FingerUp.Add(this, &InputWitness::Up);
    touch.FingerTap.Add(this, &InputWitness::Tapped);
  }
  void OnFrame() override {
    if (pressOnFrame == engine::Time::FrameCount()) {
      engine::Engine::Current()->touch().PressFinger(1, {5, 5});
      engine::Engine::Current()->keyboard().SetKey(engine::Key::Space, true);
    }
  }

  std::uint64_t pressOnFrame = 0;  // feeds a press from its per-frame hook on this frame

 private:
  void Down(const Finger&) { Note("down"); }
  void Up(const Finger&) { Note("up"); }
  void Tapped(const Finger&) {
    Note(engine::Engine::Current()->keyboard().IsDown(engine::Key::LeftShift) ? "tap+shift"
                                                                              : "tap");
  }
  void Note(const char* what) {
    journal_->push_back(std::string("input.") + what + "@" +
                        std::to_string(engine::Time::FrameCount()));
  }

  Journal* journal_;
};

TEST(InputPhase, FedEventsArriveBeforeFirstFrameHooksAndPerFrameHooks) {
  Journal journal;  // before the world: teardown hooks still write to it
  testing_support::World world;
  auto& object = world.Create("r");
  object.AddComponent<engine::TouchController>();
  object.AddComponent<Recorder>(journal, "r");
  auto* witness = object.AddComponent<InputWitness>(journal);
  witness->pressOnFrame = 1;
  journal.clear();

  // Fed before the first frame, with shift held: the keyboard is taken in before the fingers.
  auto& touch = world.engine().touch();
  world.engine().keyboard().SetKey(engine::Key::LeftShift, true);
  touch.PressFinger(9, {1, 1});
  touch.ReleaseFinger(9);
  EXPECT_TRUE(journal.empty()) << "feeding raises nothing by itself";
  world.Step(2);
  EXPECT_EQ(journal, (Journal{"input.down@1", "input.up@1", "input.tap+shift@1", "r.start@1",
                              "r.frame@1", "r.after@1",
                              // the press fed from frame 1's per-frame hook
                              "input.down@2", "r.fixed@2", "r.frame@2", "r.after@2"}));
  auto& keyboard = world.engine().keyboard();
  EXPECT_TRUE(keyboard.WasPressedThisFrame(engine::Key::Space))
      << "the key fed during frame 1 is frame 2's press";
  world.Step();
  EXPECT_TRUE(keyboard.IsDown(engine::Key::Space));
  EXPECT_FALSE(keyboard.WasPressedThisFrame(engine::Key::Space));
}

}  // namespace

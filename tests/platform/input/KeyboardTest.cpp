/*
 * Feeds key changes to the engine's keyboard, runs whole frames and checks what each frame then
 * shows: which keys are down and which went down or up in it. The fixture holds a world with an
 * engine and a reference to that engine's keyboard. A fed change stays invisible until
 * world.Step(), so the tests feed, step and then read. The key name test at the end needs no
 * engine and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Key.h"
#include "platform/input/Keyboard.h"
#include "support/World.h"

using engine::Key;
using engine::Modifiers;

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  testing_support::World world;
  // Bound from world, so world has to be declared first: members are initialised in the order of
  // their declaration.
  engine::Keyboard& keyboard = world.engine().keyboard();
};

// Each step feeds some changes, runs one frame, and reads A's state in that frame.
TEST_F(KeyboardTest, PressAndReleaseAreEdgesOfOneFrame) {
  struct Step {
    const char* what;
    std::function<void()> feed;
    bool down, pressed, released;
  };
  // The rows share one keyboard and each starts from the state the row before left, so their order
  // matters. The bounce row, for example, needs A to be held already.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, false, false, false},
      {"pressed", [&] { keyboard.SetKey(Key::A, true); }, true, true, false},
      {"held", [] {}, true, false, false},
      {"the same state fed again", [&] { keyboard.SetKey(Key::A, true); }, true, false, false},
      {"released", [&] { keyboard.SetKey(Key::A, false); }, false, false, true},
      {"stays up", [] {}, false, false, false},
      {"pressed and released between two frames",
       [&] {
         keyboard.SetKey(Key::A, true);
         keyboard.SetKey(Key::A, false);
       },
       false, true, true},
      {"released and pressed again between two frames (after a press)",
       [&] { keyboard.SetKey(Key::A, true); }, true, true, false},
      {"a bounce while held",
       [&] {
         // A is down both before and after this frame, yet both edges are expected. Comparing the
         // state of two frames would miss them; the edges have to come from the changes
         // themselves.
         keyboard.SetKey(Key::A, false);
         keyboard.SetKey(Key::A, true);
       },
       true, true, true},
  };
  for (const Step& step : steps) {
    step.feed();
    EXPECT_FALSE(keyboard.WasPressedThisFrame(Key::B)) << "another key stays untouched";
    world.Step();
    EXPECT_EQ(keyboard.IsDown(Key::A), step.down) << step.what;
    EXPECT_EQ(keyboard.WasPressedThisFrame(Key::A), step.pressed) << step.what;
    EXPECT_EQ(keyboard.WasReleasedThisFrame(Key::A), step.released) << step.what;
  }
}

TEST_F(KeyboardTest, FedChangesWaitForTheNextInputPhase) {
  keyboard.SetKey(Key::Escape, true);
  EXPECT_FALSE(keyboard.IsDown(Key::Escape));
  EXPECT_FALSE(keyboard.WasPressedThisFrame(Key::Escape));
  world.Step();
  EXPECT_TRUE(keyboard.IsDown(Key::Escape));
}

TEST_F(KeyboardTest, ChordsNeedExactlyTheirModifiersEitherSide) {
  struct Case {
    std::vector<Key> held;
    Modifiers chord;
    bool pressed;
  };
  // Left and right keys count as the same modifier, and a held modifier the chord does not name
  // spoils it: Ctrl+Shift+D does not fire Ctrl+D.
  const std::vector<Case> cases = {
      {{}, Modifiers::None, true},
      {{Key::LeftCtrl}, Modifiers::Ctrl, true},
      {{Key::RightCtrl}, Modifiers::Ctrl, true},
      {{Key::LeftCtrl, Key::RightShift}, Modifiers::Ctrl | Modifiers::Shift, true},
      {{Key::LeftCtrl, Key::LeftShift}, Modifiers::Ctrl, false},
      {{Key::LeftAlt}, Modifiers::None, false},
      {{}, Modifiers::Ctrl, false},
      {{Key::RightAlt, Key::LeftCtrl, Key::LeftShift},
       Modifiers::Alt | Modifiers::Ctrl | Modifiers::Shift,
       true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    for (Key k : c.held) keyboard.SetKey(k, true);
    keyboard.SetKey(Key::D, true);
    world.Step();
    EXPECT_EQ(keyboard.ChordPressed(c.chord, Key::D), c.pressed) << "case " << i;
    world.Step();
    // D is still held here; a chord needs the frame in which its key goes down.
    EXPECT_FALSE(keyboard.ChordPressed(c.chord, Key::D))
        << "case " << i << ": a chord is one frame's";
    // Without this D would stay held into the next case, and feeding it down again would raise no
    // press.
    keyboard.ReleaseAll();
    world.Step();
  }
}

TEST_F(KeyboardTest, ReleaseAllLetsGoOfEveryHeldKey) {
  keyboard.SetKey(Key::W, true);
  keyboard.SetKey(Key::LeftShift, true);
  world.Step();
  keyboard.ReleaseAll();
  world.Step();
  for (Key k : {Key::W, Key::LeftShift}) {
    EXPECT_FALSE(keyboard.IsDown(k)) << engine::KeyName(k);
    EXPECT_TRUE(keyboard.WasReleasedThisFrame(k)) << engine::KeyName(k);
  }
  EXPECT_FALSE(keyboard.WasReleasedThisFrame(Key::Q)) << "a key that was up is not released";
}

TEST_F(KeyboardTest, AValueThatIsNotAKeyIsRefusedByNumber) {
  // Count is one past the last key, so its error prints the same number as kKeyCount.
  keyboard.SetKey(Key::Count, true);
  keyboard.SetKey(static_cast<Key>(200), true);
  world.Step();
  const auto errors = world.log().Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(
      errors[0].find("Keyboard::SetKey: " + std::to_string(engine::kKeyCount) + " is not a key"),
      std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("200 is not a key"), std::string::npos) << errors[1];
  EXPECT_FALSE(keyboard.IsDown(static_cast<Key>(200)));
  EXPECT_EQ(engine::KeyName(static_cast<Key>(200)), "?");
}

TEST(KeyName, NamesKeysAsTheyArePrinted) {
  // The names checked include both ends of the letters, digits and function keys, where a shifted
  // table would show.
  EXPECT_EQ(engine::KeyName(Key::A), "A");
  EXPECT_EQ(engine::KeyName(Key::Z), "Z");
  EXPECT_EQ(engine::KeyName(Key::Digit0), "0");
  EXPECT_EQ(engine::KeyName(Key::Digit9), "9");
  EXPECT_EQ(engine::KeyName(Key::Down), "Down");
  EXPECT_EQ(engine::KeyName(Key::LeftShift), "LeftShift");
  EXPECT_EQ(engine::KeyName(Key::RightAlt), "RightAlt");
  EXPECT_EQ(engine::KeyName(Key::F1), "F1");
  EXPECT_EQ(engine::KeyName(Key::F12), "F12");
}

}  // namespace

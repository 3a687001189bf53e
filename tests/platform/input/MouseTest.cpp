/*
 * Feeds pointer positions, button changes and wheel steps to the engine's mouse, runs frames and
 * checks what each one shows. As with the keyboard, fed values wait for world.Step(). Position and
 * held buttons last from frame to frame, while wheel movement and button edges are gone at the
 * next one. Bad input is logged and leaves the state as it was.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/Mouse.h"
#include "support/World.h"

using engine::MouseButton;
using engine::Vector2;

namespace {

class MouseTest : public ::testing::Test {
 protected:
  testing_support::World world;
  // Taken from world, which must therefore be declared above it.
  engine::Mouse& mouse = world.engine().mouse();
};

TEST_F(MouseTest, PositionButtonsAndWheelTakeEffectAtTheNextFrame) {
  mouse.SetPosition({100, 200});
  mouse.SetButton(MouseButton::Right, true);
  mouse.AddWheel(1);
  mouse.AddWheel(2);
  EXPECT_EQ(mouse.Position(), (Vector2{0, 0}));
  EXPECT_FALSE(mouse.IsDown(MouseButton::Right));
  world.Step();
  EXPECT_EQ(mouse.Position(), (Vector2{100, 200}));
  EXPECT_TRUE(mouse.IsDown(MouseButton::Right));
  EXPECT_TRUE(mouse.WasPressedThisFrame(MouseButton::Right));
  EXPECT_FALSE(mouse.IsDown(MouseButton::Left));
  EXPECT_FLOAT_EQ(mouse.WheelDelta(), 3) << "wheel steps add up between frames";
  world.Step();
  EXPECT_FLOAT_EQ(mouse.WheelDelta(), 0) << "and belong to one frame";
  EXPECT_FALSE(mouse.WasPressedThisFrame(MouseButton::Right));
  mouse.SetButton(MouseButton::Right, false);
  world.Step();
  EXPECT_TRUE(mouse.WasReleasedThisFrame(MouseButton::Right));
  EXPECT_FALSE(mouse.IsDown(MouseButton::Right));
}

TEST_F(MouseTest, AClickBetweenTwoFramesIsPressedAndReleasedInOne) {
  mouse.SetButton(MouseButton::Left, true);
  mouse.SetButton(MouseButton::Left, false);
  world.Step();
  EXPECT_TRUE(mouse.WasPressedThisFrame(MouseButton::Left));
  EXPECT_TRUE(mouse.WasReleasedThisFrame(MouseButton::Left));
  EXPECT_FALSE(mouse.IsDown(MouseButton::Left));
}

TEST_F(MouseTest, BadValuesAreRefusedAndTheStateKept) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  mouse.SetPosition({10, 20});
  // One bad coordinate refuses the whole point: the good y of 5 is dropped too and (10, 20)
  // stands.
  mouse.SetPosition({nan, 5});
  mouse.AddWheel(1);
  // If infinity were added to the sum, the step of 1 fed before it would be lost.
  mouse.AddWheel(std::numeric_limits<float>::infinity());
  mouse.SetButton(MouseButton::Count, true);
  world.Step();
  EXPECT_EQ(mouse.Position(), (Vector2{10, 20}));
  EXPECT_FLOAT_EQ(mouse.WheelDelta(), 1);
  const auto errors = world.log().Errors();
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Mouse::SetPosition: (nan, 5"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Mouse::AddWheel: inf is not a finite amount"), std::string::npos)
      << errors[1];
  EXPECT_NE(errors[2].find("Mouse::SetButton: 3 is not a mouse button"), std::string::npos)
      << errors[2];
}

}  // namespace

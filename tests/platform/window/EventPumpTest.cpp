/*
 * Checks how SDL events turn into engine state: the left mouse button and touches into fingers,
 * key codes into keys, window events into focus and visibility, and SDL_QUIT into a quit request.
 * Small helpers build an event from the fields a test cares about, Push queues it, and Pump hands
 * the queue to the engine. Fingers, buttons and keys are read after a world step as well, while
 * focus, visibility and quit are read straight after the pump. Mouse and touch events that SDL
 * copies from each other must not be counted twice.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input/TouchController.h"
#include "platform/input/TouchLog.h"
#include "platform/render/Screen.h"
#include "platform/window/EventPump.h"
#include "support/World.h"

using engine::Key;
using engine::Vector2;
using input_tests::Notice;

namespace {

// A running engine with touch notifications on, SDL's event queue (no video needed) and a pump
// feeding the one into the other. Events are made by hand and pushed onto SDL's queue, so they
// take the same road as a real window's.
class EventPumpTest : public ::testing::Test {
 protected:
  // The flipped heights expected below rest on the default 540 x 960 screen, so a size left by an
  // earlier test has to go.
  EventPumpTest() {
    engine::Screen::Reset();
    world.Create("input").AddComponent<engine::TouchController>();
  }
  // Setup is here and not in the constructor because a fatal ASSERT needs a function returning
  // void. SDL's queue belongs to the whole process; an event left in it would upset the counts
  // Pump returns.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL counts initializations per subsystem, so this pairs with the one in SetUp.
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // SDL_PushEvent copies the event and returns 1 when it was queued; 0 means a filter dropped it,
  // a negative value an error. A failed ASSERT leaves only this helper, and the test goes on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Coordinates are window pixels from the top left, as SDL reports them. Passing
  // SDL_TOUCH_MOUSEID as `which` marks the event as one SDL made from a touch.
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                               Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  // x and y are fractions of the window from 0 to 1, with y counted from the top. The default
  // device stands for a real touch screen; SDL_MOUSE_TOUCHID marks a touch made from the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Only the key code is filled in, not the scancode, so these tests cover a lookup by key code.
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event WindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Pumps what was pushed and runs one frame, so the engine takes it in.
  void PumpAndStep() {
    pump.Pump();
    world.Step();
  }

  // The pump and the log are built from the world's engine, so the world must be declared first;
  // it is then also destroyed last.
  testing_support::World world;
  engine::EventPump pump{world.engine()};
  input_tests::TouchLog log{world.engine().touch()};
};

TEST_F(EventPumpTest, TheLeftMouseButtonIsAFingerAtTheFlippedHeightAndAQuickClickIsATap) {
  Push(MouseMotion(100, 100));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  // Pump returns how many events it took, here the motion and the press.
  EXPECT_EQ(pump.Pump(), 2);
  world.Step();
  const Vector2 at{100, 960 - 100};
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, at, false, 1}}));
  EXPECT_TRUE(world.engine().mouse().IsDown(engine::MouseButton::Left));
  EXPECT_EQ(world.engine().mouse().Position(), at);

  // The pointer has moved 4 pixels right and 2 up since the press, little enough for the release
  // to be a tap still. The up notice comes before the tap.
  Push(MouseMotion(104, 98));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 104, 98));
  PumpAndStep();
  const Vector2 off{104, 960 - 98};
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"up", 0, off, true, 2}, {"tap", 0, off, true, 2}}));
  EXPECT_FALSE(world.engine().mouse().IsDown(engine::MouseButton::Left));

  // The other buttons and the wheel go to the mouse only, never to the fingers.
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  Push(wheel);
  PumpAndStep();
  EXPECT_TRUE(world.engine().mouse().IsDown(engine::MouseButton::Right));
  EXPECT_EQ(world.engine().mouse().WheelDelta(), 2.f);
  EXPECT_TRUE(log.Drain().empty());
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(EventPumpTest, TouchFingersArriveInScreenPixelsFromTheBottomAndTheirMouseCopiesAreDropped) {
  // A quarter across and a quarter down is (0.25 * 540, 960 - 0.25 * 960) = (135, 720). The mouse
  // copy names the same point from the top, (135, 240). SDL's ids 7 and 8 become fingers 0 and 1
  // in the notices.
  Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Push(Finger(SDL_FINGERDOWN, 8, 0.5f, 1.0f));
  PumpAndStep();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {135, 720}, false, 1}, {"down", 1, {270, 0}, false, 1}}));
  ASSERT_EQ(world.engine().touch().Fingers().size(), 2u) << "the touch's mouse copy is not a third finger";
  EXPECT_EQ(world.engine().touch().Fingers()[0].source, engine::FingerSource::Touch);
  EXPECT_FALSE(world.engine().mouse().IsDown(engine::MouseButton::Left));

  // Finger 7 travels 135 pixels across and 240 down, so its up notice has no tap after it. Finger
  // 8 stays down and must be the one left.
  Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Push(MouseMotion(270, 480, SDL_TOUCH_MOUSEID));
  Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  PumpAndStep();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"up", 0, {270, 480}, false, 2}})) << "moved too far for a tap";
  ASSERT_EQ(world.engine().touch().Fingers().size(), 1u);
  EXPECT_EQ(world.engine().touch().Fingers()[0].sourceId, 8);

  // A finger the pump never saw go down, and the mouse's touch copies, are left out quietly.
  Push(Finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERUP, 99, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERDOWN, 0, 0.3f, 0.3f, SDL_MOUSE_TOUCHID));
  PumpAndStep();
  EXPECT_TRUE(log.Drain().empty());
  EXPECT_EQ(world.engine().touch().Fingers().size(), 1u);
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(EventPumpTest, KeysTheEngineKnowsAreFedAndOthersAndRepeatsAreNot) {
  struct Case {
    SDL_Keycode code;
    Key key;
  };
  const Case cases[] = {
      {SDLK_a, Key::A},          {SDLK_z, Key::Z},           {SDLK_0, Key::Digit0},
      {SDLK_9, Key::Digit9},     {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
      {SDLK_SPACE, Key::Space},  {SDLK_LEFT, Key::Left},     {SDLK_DOWN, Key::Down},
      {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RCTRL, Key::RightCtrl}, {SDLK_RALT, Key::RightAlt},
  };
  auto& keyboard = world.engine().keyboard();
  // Each key is released before the next is tried, because two codes share Key::Enter and a key
  // still held would spoil the second one's press check.
  for (const Case& c : cases) {
    const std::string name(engine::KeyName(c.key));
    Push(KeyEvent(SDL_KEYDOWN, c.code));
    PumpAndStep();
    EXPECT_TRUE(keyboard.IsDown(c.key)) << name;
    EXPECT_TRUE(keyboard.WasPressedThisFrame(c.key)) << name;
    Push(KeyEvent(SDL_KEYDOWN, c.code, 1));  // the repeat of a held key
    PumpAndStep();
    EXPECT_FALSE(keyboard.WasPressedThisFrame(c.key)) << name << " repeated";
    Push(KeyEvent(SDL_KEYUP, c.code));
    PumpAndStep();
    EXPECT_FALSE(keyboard.IsDown(c.key)) << name;
    EXPECT_TRUE(keyboard.WasReleasedThisFrame(c.key)) << name;
  }
  for (const SDL_Keycode unknown : {SDLK_CAPSLOCK, SDLK_F13, SDLK_KP_5, SDLK_MINUS})
    Push(KeyEvent(SDL_KEYDOWN, unknown));
  PumpAndStep();
  // The known keys were all released above, so one that is down here could only come from an
  // unknown code.
  for (std::size_t k = 0; k < engine::kKeyCount; ++k)
    EXPECT_FALSE(keyboard.IsDown(static_cast<Key>(k))) << engine::KeyName(static_cast<Key>(k));
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(EventPumpTest, FocusAndVisibilityReachTheApplicationOncePerChange) {
  engine::Application& app = world.engine().application();
  std::vector<std::string> heard;
  app.FocusChanged.Add([&heard](bool has) { heard.push_back(has ? "focus" : "no focus"); });
  app.VisibilityChanged.Add([&heard](bool shown) { heard.push_back(shown ? "shown" : "hidden"); });
  ASSERT_TRUE(app.HasFocus());
  ASSERT_TRUE(app.IsVisible());

  struct Step {
    SDL_WindowEventID event;
    bool focus, visible;
  };
  // State carries over from step to step. Nine events give six notices: the second FOCUS_LOST,
  // HIDDEN after MINIMIZED and SHOWN after RESTORED change nothing. The last two steps hide and
  // show the window with the focus kept, so the two states are separate.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, false, true}, {SDL_WINDOWEVENT_FOCUS_LOST, false, true},
      {SDL_WINDOWEVENT_MINIMIZED, false, false}, {SDL_WINDOWEVENT_HIDDEN, false, false},
      {SDL_WINDOWEVENT_RESTORED, false, true},   {SDL_WINDOWEVENT_SHOWN, false, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, true, true}, {SDL_WINDOWEVENT_HIDDEN, true, false},
      {SDL_WINDOWEVENT_SHOWN, true, true},
  };
  for (const Step& s : steps) {
    Push(WindowEvent(s.event));
    pump.Pump();
    EXPECT_EQ(app.HasFocus(), s.focus) << int(s.event);
    EXPECT_EQ(app.IsVisible(), s.visible) << int(s.event);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"no focus", "hidden", "shown", "focus", "hidden", "shown"}));
  EXPECT_FALSE(app.QuitRequested());
}

TEST_F(EventPumpTest, LosingTheFocusLetsGoOfHeldKeysTheMouseFingerAndTouches) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_d));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 60));
  Push(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  PumpAndStep();
  ASSERT_EQ(world.engine().touch().Fingers().size(), 2u);
  // Throws away the two down notices, so that the count after the focus loss covers the releases
  // alone.
  log.Drain();

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  PumpAndStep();
  auto& keyboard = world.engine().keyboard();
  EXPECT_FALSE(keyboard.IsDown(Key::LeftShift));
  EXPECT_TRUE(keyboard.WasReleasedThisFrame(Key::D));
  EXPECT_FALSE(world.engine().mouse().IsDown(engine::MouseButton::Left));
  EXPECT_TRUE(world.engine().touch().Fingers().empty());
  EXPECT_EQ(log.Drain().size(), 4u) << "two ups, two taps";

  // The button's own release, arriving after the focus came back, is no second release.
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Both releases were already reported when the focus went, so these late ones must find nothing
  // held and add no notice.
  Push(MouseButton(SDL_MOUSEBUTTONUP, 50, 60));
  Push(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  PumpAndStep();
  EXPECT_TRUE(log.Drain().empty());
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(EventPumpTest, ClosingTheWindowAsksTheApplicationToQuit) {
  EXPECT_FALSE(world.engine().application().QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // The quit event only sets a request that the application can read; the pump counts it like the
  // others.
  EXPECT_EQ(pump.Pump(), 1);
  EXPECT_TRUE(world.engine().application().QuitRequested());
  EXPECT_EQ(pump.Pump(), 0) << "the queue is drained";
}

}  // namespace

/*
 * Checks how fed touches, mouse states and injected fingers become numbered fingers and down, up
 * and tap notifications. Feeds are queued and carried out at the next world.Step(), which raises
 * the frame's downs first, then its ups, then its taps. The fixture's log records each notice with
 * the frame number, so expected lists fix both order and timing. Other tests cover the limits of a
 * tap, the reuse of finger numbers and the refusal of bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TouchLog.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Screen.h"
#include "support/World.h"

using engine::Finger;
using engine::FingerSource;
using engine::Vector2;
using input_tests::Notice;
using input_tests::TouchLog;

namespace {

// A running engine with an enabled TouchController and a log of every finger notification.
class TouchInputTest : public ::testing::Test {
 protected:
  // Notifications are raised only while a controller is active, so without this object the log
  // would stay empty in each test.
  TouchInputTest() { world.Create("input").AddComponent<engine::TouchController>(); }
  // The screen size is static state that outlives the world; a size set by one test would change
  // the tap distance in the next.
  ~TouchInputTest() override { engine::Screen::Reset(); }

  // Matches by part of the message, so a test can count one kind of error without spelling out the
  // whole text.
  std::vector<std::string> ErrorsContaining(const std::string& part) {
    std::vector<std::string> found;
    for (const auto& e : world.log().Errors())
      if (e.find(part) != std::string::npos) found.push_back(e);
    return found;
  }

  testing_support::World world;
  engine::TouchInput& touch = world.engine().touch();
  // Needs touch when built and again when destroyed, so it stays below world and touch.
  TouchLog log{touch};
};

TEST_F(TouchInputTest, TapHelperPressesAtTheNextFrameAndReleasesAtTheOneAfter) {
  touch.Tap({120, 340});
  EXPECT_TRUE(log.Drain().empty()) << "nothing happens before the input phase";
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {120, 340}, false, 1}}));
  ASSERT_EQ(touch.Fingers().size(), 1u);
  EXPECT_EQ(touch.Fingers()[0].source, FingerSource::Tap);
  world.Step();
  EXPECT_EQ(log.Drain(),
            (std::vector<Notice>{{"up", 0, {120, 340}, true, 2}, {"tap", 0, {120, 340}, true, 2}}));
  EXPECT_TRUE(touch.Fingers().empty());
  // In the frame of its release a finger has already left Fingers() and is found here instead.
  ASSERT_EQ(touch.ReleasedThisFrame().size(), 1u);
  world.Step();
  EXPECT_TRUE(log.Drain().empty());
  EXPECT_TRUE(touch.ReleasedThisFrame().empty()) << "a release belongs to one frame only";
}

// Everything fed between two frames is carried out at the next input phase, in order, and
// each notification carries the finger as it was at that moment.
TEST_F(TouchInputTest, EventsFedBeforeOneFrameAllArriveInItWithTheirOwnPositions) {
  // Finger 1 strays about 11 px from its start, within the 25 px limit, and is a tap. Finger 2
  // goes 200 px and is not.
  touch.PressFinger(1, {100, 100});
  touch.MoveFinger(1, {110, 105});
  touch.ReleaseFinger(1);
  touch.PressFinger(2, {400, 100});
  touch.MoveFinger(2, {400, 300});
  touch.ReleaseFinger(2);
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {100, 100}, false, 1},
                                              {"down", 0, {400, 100}, false, 1},
                                              {"up", 0, {110, 105}, true, 1},
                                              {"up", 0, {400, 300}, false, 1},
                                              {"tap", 0, {110, 105}, true, 1}}))
      << "downs, then ups, then taps; the second finger took the number the first gave back";
  // The log's fingers run parallel to its notices: 0 is the first down, 2 the first up. They are
  // copies, so the down still shows isDown although the finger was gone by the end of the frame.
  const Finger& down = log.Fingers()[0];
  EXPECT_TRUE(down.isDown);
  EXPECT_EQ(down.startScreenPosition, (Vector2{100, 100}));
  const Finger& up = log.Fingers()[2];
  EXPECT_FALSE(up.isDown);
  EXPECT_EQ(up.startScreenPosition, (Vector2{100, 100}));
  // Pressed and released in the same frame, so no time has passed for it.
  EXPECT_FLOAT_EQ(up.age, 0);
  EXPECT_TRUE(touch.Fingers().empty());
}

// Whether a release is a tap: how long the finger was down and how far it ever went.
TEST_F(TouchInputTest, ReleaseIsATapOnlyWhenBriefAndStill) {
  struct Case {
    const char* what;
    int framesHeld;              // whole 1/60 s frames between the press and the release
    std::vector<Vector2> moves;  // offsets from the start, fed right after the press
    bool tap;
  };
  // The time limit is inclusive and the distance limit is not: 15 frames are 0.25 s and still a
  // tap, 16 are about 0.267 s and too long; 24 px pass, 25 px fail. The diagonal wobble is about
  // 21.2 px, since the distance is measured straight and not per axis. The last row ends where it
  // began but fails, because the farthest point reached is what counts.
  const std::vector<Case> cases = {
      {"pressed and released in one frame", 0, {}, true},
      {"held exactly a quarter second", 15, {}, true},
      {"held one frame past a quarter second", 16, {}, false},
      {"a long press", 60, {}, false},
      {"a wobble just under the distance", 5, {{24, 0}}, true},
      {"a diagonal wobble under the distance", 5, {{15, -15}}, true},
      {"moved the whole distance", 5, {{0, 25}}, false},
      {"dragged away and back to the start", 5, {{100, 0}, {0, 0}}, false},
  };
  const Vector2 start{270, 480};
  std::int64_t id = 0;
  for (const Case& c : cases) {
    ++id;
    touch.PressFinger(id, start);
    for (Vector2 offset : c.moves) touch.MoveFinger(id, start + offset);
    // The press takes effect in the first of these frames at age 0, and the release comes one
    // frame after the last, so the age at release is framesHeld / 60 seconds. With 0 frames, press
    // and release share the next one.
    world.Step(c.framesHeld);
    touch.ReleaseFinger(id);
    world.Step();
    const auto notices = log.Drain();
    ASSERT_FALSE(notices.empty()) << c.what;
    int ups = 0, taps = 0;
    for (const Notice& n : notices) {
      if (n.kind == "up") {
        ++ups;
        // The up notice already carries the verdict, so a listener need not wait for the tap
        // notice to know it.
        EXPECT_EQ(n.tapped, c.tap) << c.what;
      }
      if (n.kind == "tap") ++taps;
    }
    EXPECT_EQ(ups, 1) << c.what;
    EXPECT_EQ(taps, c.tap ? 1 : 0) << c.what;
  }
}

// The distance follows the screen's shorter side: 25 px at 540 wide, in either orientation.
TEST_F(TouchInputTest, TapDistanceScalesWithTheScreen) {
  struct Case {
    int width, height;
    float moved;
    bool tap;
  };
  // The limit is 25 * shorter side / 540: 50 px at 1080, where 45 passes and exactly 50 fails, and
  // 12.5 px at 270, which lies between 12 and 13.
  const std::vector<Case> cases = {
      {1080, 1920, 45, true},  {1080, 1920, 50, false}, {1920, 1080, 45, true},
      {1920, 1080, 55, false}, {270, 480, 12, true},    {270, 480, 13, false},
  };
  std::int64_t id = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::Screen::SetSize(c.width, c.height));
    EXPECT_FLOAT_EQ(touch.TapMaxDistancePixels(),
                    25.f * static_cast<float>(std::min(c.width, c.height)) / 540.f);
    ++id;
    touch.PressFinger(id, {10, 10});
    touch.MoveFinger(id, {10 + c.moved, 10});
    // Released in the frame of the press, so time plays no part and the distance alone decides.
    touch.ReleaseFinger(id);
    world.Step();
    const auto notices = log.Drain();
    // Taps are raised last in a frame, so looking at the last notice is enough.
    const bool tapped = !notices.empty() && notices.back().kind == "tap";
    EXPECT_EQ(tapped, c.tap) << c.width << " x " << c.height << ", moved " << c.moved;
  }
}

TEST_F(TouchInputTest, TwoFingersAreTrackedApartAndNumberedFromZero) {
  // 7 and 9 are the feeder's own ids and are kept as sourceId; the index is given out by the touch
  // input, lowest free number first.
  touch.PressFinger(7, {100, 200});
  touch.PressFinger(9, {400, 700});
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {100, 200}, false, 1},
                                              {"down", 1, {400, 700}, false, 1}}));
  ASSERT_EQ(touch.Fingers().size(), 2u);

  touch.MoveFinger(9, {410, 690});
  world.Step();
  const Finger* second = touch.FindFinger(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->sourceId, 9);
  EXPECT_EQ(second->screenPosition, (Vector2{410, 690}));
  // The last position is that of the frame before, so ScreenDelta() is the movement within one
  // frame: (410, 690) - (400, 700) = (10, -10).
  EXPECT_EQ(second->lastScreenPosition, (Vector2{400, 700}));
  EXPECT_EQ(second->ScreenDelta(), (Vector2{10, -10}));
  EXPECT_EQ(touch.FindFinger(0)->ScreenDelta(), (Vector2{0, 0})) << "the other finger stayed put";

  // The first finger lifts and a third comes down: the third takes the free number 0, and the
  // second keeps 1.
  touch.ReleaseFinger(7);
  touch.PressFinger(3, {50, 50});
  world.Step();
  // A listener that goes by index alone hears the new finger 0 come down before the old finger 0
  // goes up. The two differ in sourceId, 3 and 7.
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {50, 50}, false, 3},
                                              {"up", 0, {100, 200}, true, 3},
                                              {"tap", 0, {100, 200}, true, 3}}))
      << "downs come before ups within a frame, even when the release was fed first";
  ASSERT_EQ(touch.Fingers().size(), 2u);
  // The list is in the order the fingers came down, not by index: number 1 stands before number 0
  // here. FindFinger is the way to look one up by number.
  EXPECT_EQ(touch.Fingers()[0].sourceId, 9);
  EXPECT_EQ(touch.Fingers()[0].index, 1);
  EXPECT_EQ(touch.Fingers()[1].sourceId, 3);
  EXPECT_EQ(touch.Fingers()[1].index, 0);
}

TEST_F(TouchInputTest, FingerKeepsItsStartAndAgesInUnscaledTime) {
  // At half speed two frames are only 1/60 s of scaled time, so the age of 2/60 expected below
  // shows which clock is used.
  engine::Time::SetScale(0.5f);
  touch.PressFinger(1, {300, 300});
  world.Step();
  const Finger* finger = touch.FindFinger(0);
  ASSERT_NE(finger, nullptr);
  EXPECT_FLOAT_EQ(finger->age, 0);
  // A new finger's last position is its start, so its first frame has no movement.
  EXPECT_EQ(finger->lastScreenPosition, (Vector2{300, 300}));
  touch.MoveFinger(1, {330, 340});
  world.Step(2);
  // Looked up again after the steps, so the test does not depend on the earlier pointer outliving
  // a frame.
  finger = touch.FindFinger(0);
  EXPECT_FLOAT_EQ(finger->age, 2.f / 60.f) << "real seconds, whatever the time scale";
  EXPECT_EQ(finger->startScreenPosition, (Vector2{300, 300}));
  EXPECT_EQ(finger->screenPosition, (Vector2{330, 340}));
  // The move was (30, 40), which is 50 px in a straight line.
  EXPECT_FLOAT_EQ(finger->maxDistanceFromStart, 50);
  EXPECT_TRUE(finger->isDown);
  // The time scale is static and would otherwise carry over into later tests.
  engine::Time::SetScale(1);
}

TEST_F(TouchInputTest, MouseIsOneFingerWhileItsButtonIsHeld) {
  // SetMouse takes the whole state of the pointer each time; a finger comes down or goes up only
  // where the button differs from the state fed before.
  touch.SetMouse({10, 10}, false);
  touch.SetMouse({20, 20}, false);
  world.Step();
  EXPECT_TRUE(log.Drain().empty()) << "a pointer moving with the button up is no finger";

  touch.SetMouse({200, 300}, true);
  touch.SetMouse({200, 300}, true);  // the same state again: no second press
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {200, 300}, false, 2}}));
  ASSERT_EQ(touch.Fingers().size(), 1u);
  EXPECT_EQ(touch.Fingers()[0].source, FingerSource::Mouse);

  touch.SetMouse({260, 300}, true);
  world.Step();
  EXPECT_EQ(touch.Fingers()[0].screenPosition, (Vector2{260, 300}));
  // The release brings a new position as well, and the up notice must carry this one and not the
  // (260, 300) of the frame before.
  touch.SetMouse({270, 310}, false);
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"up", 0, {270, 310}, false, 4}}))
      << "it comes off where the pointer let go; it was dragged, so no tap";

  touch.SetMouse({50, 60}, true);
  touch.SetMouse({50, 60}, false);
  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {50, 60}, false, 5},
                                              {"up", 0, {50, 60}, true, 5},
                                              {"tap", 0, {50, 60}, true, 5}}))
      << "a click between two frames is a tap";
}

TEST_F(TouchInputTest, TouchEventsAreFingersApartFromInjectedOnesWithTheSameId) {
  // Both carry the id 0, so a finger is known by its source and id together; by id alone the
  // second press would be refused as already down.
  touch.TouchDown(0, {100, 100});
  touch.PressFinger(0, {500, 900});
  world.Step();
  ASSERT_EQ(touch.Fingers().size(), 2u);
  EXPECT_EQ(touch.Fingers()[0].source, FingerSource::Touch);
  EXPECT_EQ(touch.Fingers()[1].source, FingerSource::Injected);
  // Throws away the two downs, so the next list holds only what the touch finger does.
  log.Drain();

  touch.TouchMove(0, {105, 100});
  // TouchUp brings its own final position, unlike ReleaseFinger, which lifts the finger where it
  // last was. At (108, 102) it is about 8.2 px from its start, still a tap.
  touch.TouchUp(0, {108, 102});
  world.Step();
  EXPECT_EQ(log.Drain(),
            (std::vector<Notice>{{"up", 0, {108, 102}, true, 2}, {"tap", 0, {108, 102}, true, 2}}));
  ASSERT_EQ(touch.Fingers().size(), 1u);
  EXPECT_EQ(touch.Fingers()[0].source, FingerSource::Injected);
  EXPECT_EQ(touch.Fingers()[0].screenPosition, (Vector2{500, 900}));
}

// A tap handler that taps again (as the autoplay does) is heard at the next frame, not in the
// middle of the pass under way.
TEST_F(TouchInputTest, FeedingFromAHandlerWaitsForTheNextFrame) {
  int taps = 0;
  touch.FingerTap.Add([&](const Finger& f) {
    // Stops after the third tap. Each round takes two frames: the tap heard in frame 2 feeds a
    // press for frame 3, whose release is heard in frame 4. The rounds end in frame 6, and the
    // seventh frame shows that nothing follows.
    if (++taps < 3) touch.Tap(f.screenPosition + Vector2{1, 0});
  });
  touch.Tap({10, 10});
  world.Step(7);
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {10, 10}, false, 1},
                                              {"up", 0, {10, 10}, true, 2},
                                              {"tap", 0, {10, 10}, true, 2},
                                              {"down", 0, {11, 10}, false, 3},
                                              {"up", 0, {11, 10}, true, 4},
                                              {"tap", 0, {11, 10}, true, 4},
                                              {"down", 0, {12, 10}, false, 5},
                                              {"up", 0, {12, 10}, true, 6},
                                              {"tap", 0, {12, 10}, true, 6}}));
}

TEST_F(TouchInputTest, BadFeedsAreRefusedByNameAndLoseNothing) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  touch.PressFinger(1, {100, 100});
  // Refused although no frame has run yet: feeds are checked against what has been fed so far, not
  // against the fingers of the last frame.
  touch.PressFinger(1, {200, 200});
  touch.MoveFinger(7, {5, 5});
  touch.ReleaseFinger(7);
  touch.TouchUp(5, {1, 1});
  touch.PressFinger(2, {nan, 10});
  // Only the move is dropped; finger 1 stays down at (100, 100) and can be released later.
  touch.MoveFinger(1, {inf, 10});
  touch.Tap({10, -inf});
  touch.SetMouse({nan, nan}, true);
  // Errors are logged at the moment of the feed, so they can be counted before any step.
  EXPECT_EQ(ErrorsContaining("TouchInput::PressFinger: finger 1 is already down").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::MoveFinger: finger 7 is not down").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::ReleaseFinger: finger 7 is not down").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::TouchUp: touch 5 is not down").size(), 1u);
  EXPECT_EQ(ErrorsContaining("of finger 2 is not a finite point").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::MoveFinger: the position (inf").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::Tap:").size(), 1u);
  EXPECT_EQ(ErrorsContaining("TouchInput::SetMouse:").size(), 1u);
  // Together with the eight single matches above, this shows that no feed logged a second message.
  EXPECT_EQ(world.log().Errors().size(), 8u) << "one error per bad feed, nothing more";

  world.Step();
  EXPECT_EQ(log.Drain(), (std::vector<Notice>{{"down", 0, {100, 100}, false, 1}}))
      << "the good press went through untouched";
  // The refused finger 2 can still be pressed properly, and finger 1 released.
  touch.PressFinger(2, {300, 300});
  touch.ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(log.Drain().size(), 3u);  // down 2, up 1, tap 1
  EXPECT_EQ(world.log().Errors().size(), 8u);
}

TEST_F(TouchInputTest, TapThresholdsRefuseValuesThatAreNotPositive) {
  // NaN is in the list because a plain "value <= 0" test would let it through, every comparison
  // with NaN being false.
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    EXPECT_FALSE(touch.SetTapMaxSeconds(bad)) << bad;
    EXPECT_FALSE(touch.SetTapMaxDistance(bad)) << bad;
  }
  // Exact equality is right here: the refused calls must leave the defaults untouched.
  EXPECT_EQ(touch.TapMaxSeconds(), engine::TouchInput::kDefaultTapMaxSeconds);
  EXPECT_EQ(touch.TapMaxDistance(), engine::TouchInput::kDefaultTapMaxDistance);
  EXPECT_EQ(ErrorsContaining("SetTapMaxSeconds: the time must be a positive number").size(), 4u);
  EXPECT_EQ(ErrorsContaining("SetTapMaxDistance: the distance must be a positive number").size(),
            4u);

  ASSERT_TRUE(touch.SetTapMaxSeconds(0.5f));
  touch.PressFinger(1, {10, 10});
  // Thirty frames give an age of 0.5 s at the release, exactly the new limit and twice what the
  // default allows.
  world.Step(30);
  touch.ReleaseFinger(1);
  world.Step();
  EXPECT_EQ(log.Drain().back().kind, "tap") << "half a second now counts";
}

}  // namespace

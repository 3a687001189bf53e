/*
 * Checks the scale pulse that a puncher plays on its object when the hub reports a money or ball
 * change. PuncherWorld builds a hub and one puncher, then steps past the pulse at start so that a
 * test begins at rest. The tests raise hub events, step frames and read the object's scale,
 * IsPunching and the number of live tweens. A pulse lasts 0.2 s, or 12 frames, and the step counts
 * below are chosen around that length.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudTestWorld.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/hud/TransformPuncher.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using engine::GameObject;
using engine::Vector3;
using hud_test::HudWorld;

namespace {

// Differs from 1 so that a pulse ending at unit scale would be caught. It must match the scale
// written in PuncherWorld's template.
const Vector3 kAuthored(1.5f, 1.5f, 1.5f);

struct PuncherWorld {
  HudWorld hud;
  NoTemplateActionManager* hub = &hud.AddHub();
  GameObject& object;
  TransformPuncher& puncher;

  explicit PuncherWorld(bool isMoney)
      : object(hud.Build("Puncher", std::string(R"({"objects": [{"name": "Puncher", "scale": [1.5, 1.5, 1.5],
            "components": [{"type": "TransformPuncher", "isMoney": )") + (isMoney ? "true" : "false") + "}]}]}")),
        puncher(*object.GetComponent<TransformPuncher>()) {
    // Past the hub's announcement of the balance (end of the second frame) and the pulse it
    // gives a money puncher.
    hud.world.Step(2);
    // 15 frames outlast the 12 of a pulse, so a money puncher is at rest again.
    hud.world.Step(15);
  }
  std::size_t Tweens() { return hud.world.engine().tweens().LiveCount(); }
  Vector3 Scale() const { return object.transform().LocalScale(); }
};

TEST(TransformPuncher, AMoneyPuncherPulsesForTheHubsAnnouncementOfTheBalance) {
  HudWorld hud;
  hud.AddHub();
  GameObject& object = hud.Build("Puncher", R"({"objects": [{"name": "Puncher",
      "components": [{"type": "TransformPuncher", "isMoney": true}]}]})");
  hud.world.Step(2);
  EXPECT_TRUE(object.GetComponent<TransformPuncher>()->IsPunching());
}

enum class Change { Money, Dropped, Regained };

void Raise(NoTemplateActionManager& hub, Change change) {
  switch (change) {
    case Change::Money: hub.MoneyChanged.Raise(10.f); break;
    case Change::Dropped: hub.OnBallDropped.Raise(4); break;
    case Change::Regained: hub.OnBallRegained.Raise(5); break;
  }
}

TEST(TransformPuncher, PulsesOnlyOnTheChangesItIsSetFor) {
  struct Case {
    bool isMoney;
    Change change;
    bool pulses;
  };
  const Case cases[] = {
      {true, Change::Money, true},     {true, Change::Dropped, false},  {true, Change::Regained, false},
      {false, Change::Money, false},   {false, Change::Dropped, true},  {false, Change::Regained, true},
  };
  for (const Case& c : cases) {
    PuncherWorld w(c.isMoney);
    Raise(*w.hub, c.change);
    // The scale is sampled on each of six frames, half a pulse, so movement is noticed even if the
    // scale passes back through its authored value on one of them.
    bool moved = false;
    for (int frame = 0; frame < 6; ++frame) {
      w.hud.world.Step();
      moved = moved || !(w.Scale() == kAuthored);
    }
    EXPECT_EQ(moved, c.pulses) << "isMoney " << c.isMoney << ", change " << static_cast<int>(c.change);
    EXPECT_EQ(w.puncher.IsPunching(), c.pulses);
    // With the six frames above this makes 18, more than a whole pulse.
    w.hud.world.Step(12);
    EXPECT_FALSE(w.puncher.IsPunching());
    EXPECT_EQ(w.Scale(), kAuthored) << "a pulse comes back to the authored scale exactly";
  }
}

TEST(TransformPuncher, ChangesDuringAPulseAreDroppedAndTheNextOneStartsAnew) {
  PuncherWorld w(true);
  w.hub->MoneyChanged.Raise(1);
  w.hud.world.Step(4);
  w.hub->MoneyChanged.Raise(2);
  w.hud.world.Step(4);
  w.hub->MoneyChanged.Raise(3);
  EXPECT_EQ(w.Tweens(), 1u) << "three changes within 0.2 s make one pulse";
  // Four of the 12 frames should remain, and the check below leaves two spare. The bound of 60
  // keeps a pulse that never ends from hanging the test.
  int framesLeft = 0;
  while (w.puncher.IsPunching() && framesLeft < 60) {
    w.hud.world.Step();
    ++framesLeft;
  }
  // 0.2 s = 12 frames from the first change, 8 of which have passed; a restarted pulse would
  // need 12 more.
  EXPECT_LE(framesLeft, 6);
  EXPECT_EQ(w.Scale(), kAuthored);

  w.hub->MoneyChanged.Raise(4);
  EXPECT_TRUE(w.puncher.IsPunching()) << "the first change after a pulse starts the next";
  EXPECT_EQ(w.Tweens(), 1u);
}

TEST(TransformPuncher, APausedGameHoldsThePulse) {
  PuncherWorld w(false);
  w.hub->OnBallDropped.Raise(1);
  w.hud.world.Step(3);
  {
    // The block limits the pause: at its end the time scale returns to 1 and the rest of the pulse
    // can play. The 60 held frames are five times a pulse's length, and the change raised on each
    // of them must not start a second tween.
    hud_test::TimeScale paused(0);
    const Vector3 held = w.Scale();
    for (int frame = 0; frame < 60; ++frame) {
      w.hub->OnBallRegained.Raise(2);
      w.hud.world.Step();
      ASSERT_EQ(w.Scale(), held);
      ASSERT_TRUE(w.puncher.IsPunching());
    }
    EXPECT_EQ(w.Tweens(), 1u);
  }
  // Three frames ran before the pause, so 12 more cover the nine that are left.
  w.hud.world.Step(12);
  EXPECT_FALSE(w.puncher.IsPunching());
  EXPECT_EQ(w.Scale(), kAuthored);
}

TEST(TransformPuncher, DestroyedMidPulseKillsItsTweenWithoutFinishingAndSignsOff) {
  for (bool isMoney : {true, false}) {
    PuncherWorld w(isMoney);
    const std::size_t money = w.hub->MoneyChanged.Count(), dropped = w.hub->OnBallDropped.Count(),
                      regained = w.hub->OnBallRegained.Count();
    Raise(*w.hub, isMoney ? Change::Money : Change::Dropped);
    w.hud.world.Step(2);
    ASSERT_EQ(w.Tweens(), 1u);
    const Vector3 midway = w.Scale();
    // Without a scale that has visibly moved, the later check could not tell a killed tween from a
    // completed one.
    ASSERT_FALSE(midway == kAuthored);

    // Destroys the component but not its object, whose scale is still read below.
    engine::DestroyImmediate(&w.puncher);
    w.hud.world.Step(20);
    EXPECT_EQ(w.Tweens(), 0u) << isMoney;
    EXPECT_EQ(w.Scale(), midway) << "killed, not completed";
    // A money puncher leaves one event and a ball puncher leaves two; the counts of the events it
    // was not set for must stay as they were.
    EXPECT_EQ(w.hub->MoneyChanged.Count(), money - (isMoney ? 1 : 0));
    EXPECT_EQ(w.hub->OnBallDropped.Count(), dropped - (isMoney ? 0 : 1));
    EXPECT_EQ(w.hub->OnBallRegained.Count(), regained - (isMoney ? 0 : 1));
  }
}

}  // namespace

/*
 * Checks how elapsed time is formatted and counted, and how a panel joins the text blocks of the
 * statistics sources in a scene. The chronometer tests raise the ActionManager's events by hand
 * and step the world, so the expected time is frames times frame length. The panel tests build a
 * PanelWorld, add sources, then the panel, and step: that step finds the sources, and later steps
 * rebuild the text from the same set. A source therefore has to exist before the step that follows
 * Panel().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/managers/ActionManager.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/remote/ScriptedRemoteConfig.h"
#include "framework/ui/Chronometer.h"
#include "framework/ui/StatsManager.h"
#include "platform/ui/UITextMesh.h"
#include "support/World.h"

using Core::UI::Chronometer;
using Core::UI::StatsManager;
using Managers::ActionManager;
using remote_testing::ScriptedRemoteConfig;
using testing_support::World;

namespace {

// Length of one headless step when a test sets no delta of its own; 60 steps are expected to add
// up to one second.
constexpr float kFrame = 1.f / 60.f;

TEST(ChronometerTest, FormatsHoursWithinTheDayMinutesSecondsAndRoundedMilliseconds) {
  struct Case {
    // A double, because a float near 86400 moves in steps of 1/128 and could not hold the .999 of
    // the last case.
    double seconds;
    const char* text;
  };
  // Two spaces lead each text. 3725.5 is 3600 + 2 * 60 + 5.5, hence 01:02:05:500, and 90000 less a
  // day of 86400 leaves 3600, one hour. 59.9996 rounds to 60000 ms and must be split after that,
  // or the seconds could not carry.
  const std::vector<Case> cases = {
      {0, "  00:00:00:000"},          {83.25, "  00:01:23:250"},
      {3725.5, "  01:02:05:500"},     {90000, "  01:00:00:000"},  // whole days dropped
      {59.9996, "  00:01:00:000"},    // rounding carries into the minute
      {0.0004, "  00:00:00:000"},     {86399.999, "  23:59:59:999"},
  };
  for (const Case& c : cases) EXPECT_EQ(Chronometer::Format(c.seconds), c.text) << c.seconds;
}

TEST(ChronometerTest, FollowsTheGameStoppedOnLoadRunningFromStartPausedOnWinOrLoss) {
  World world;
  auto* actions = world.Create("actions").AddComponent<ActionManager>();
  auto* chrono = world.Create("chrono").AddComponent<Chronometer>();
  world.Step();
  world.Step(6);
  EXPECT_EQ(chrono->Timer(), 0) << "idle until the game starts";
  actions->OnGameStarted.Raise();
  world.Step(60);
  EXPECT_NEAR(chrono->Timer(), 60 * kFrame, 1e-4);
  actions->OnGameWin.Raise();
  world.Step(30);
  EXPECT_NEAR(chrono->Timer(), 60 * kFrame, 1e-4) << "paused on a win";
  // No load comes between, so the 60 counted frames stay and 30 more make 90, or 1.5 seconds.
  actions->OnGameStarted.Raise();
  world.Step(30);
  EXPECT_NEAR(chrono->Timer(), 90 * kFrame, 1e-4) << "a new start continues from the paused value";
  actions->OnGameLost.Raise();
  world.Step(10);
  EXPECT_NEAR(chrono->Timer(), 90 * kFrame, 1e-4) << "paused on a loss";
  // A load clears the time and stops the counting inside Raise itself: no step runs before the
  // checks.
  actions->OnNewLevelLoaded.Raise();
  EXPECT_EQ(chrono->Timer(), 0);
  EXPECT_FALSE(chrono->IsActive());

  engine::Destroy(&chrono->gameObject());
  world.Step();
  actions->OnGameStarted.Raise();  // would call into the destroyed chronometer if still attached
  EXPECT_EQ(actions->OnGameStarted.Count(), 0u);
}

TEST(ChronometerTest, WithoutGameplayFollowingOrWithoutAHubItStaysIdleAndDoesNotCrash) {
  World world;
  world.Create("chrono").AddComponent<Chronometer>();
  world.Step();
  EXPECT_EQ(world.log().Warnings(), std::vector<std::string>{"Chronometer on chrono: there is no ActionManager to follow"});
  auto* actions = world.Create("actions").AddComponent<ActionManager>();
  auto* manual = world.Create("manual").AddComponent<Chronometer>();
  // Switched off before the first step, so this one attaches nothing although an ActionManager now
  // exists.
  manual->SetRunOnGameplay(false);
  world.Step();
  EXPECT_EQ(actions->OnGameStarted.Count(), 0u);
  manual->StartChronometer();
  world.Step(3);
  EXPECT_NEAR(manual->Timer(), 3 * kFrame, 1e-5);
}

// A source whose text the test sets. GetStats reads block at the moment of the call, so a later
// change shows in the next rebuild.
struct FixedStats : engine::Component, Core::Interfaces::IStats {
  std::string block;
  std::string GetStats() override { return block; }
};

// A panel in a scene with remote settings and some statistics sources.
struct PanelWorld {
  // The settings reach the service before the RemoteConfig component is created, so they are in
  // place when it starts.
  explicit PanelWorld(engine::Json settings = {{"isStatsEnabled", true}}) {
    service.SetConfig(settings);
    world.Create("RemoteConfig").AddComponent<Managers::RemoteConfig>();
  }
  FixedStats& Source(std::string block) {
    auto* source = world.Create("source " + block).AddComponent<FixedStats>();
    // Moved only after the object's name has been built from it.
    source->block = std::move(block);
    return *source;
  }
  engine::UITextMesh& Panel() {
    engine::GameObject& panel = world.Create("panel");
    auto* text = panel.AddComponent<engine::UITextMesh>();
    panel.AddComponent<StatsManager>();
    return *text;
  }
  World world;
  ScriptedRemoteConfig service;
};

TEST(StatsManagerTest, ThePanelShowsEachSourceFollowedByTheSeparatorInSceneOrder) {
  // Newline, 33 dashes, newline. Written out rather than read from kSeparator, so a change of that
  // constant fails here.
  const std::string sep = "\n---------------------------------\n";
  ASSERT_EQ(sep.size(), 35u);
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    std::string text;
  };
  // The separator closes each block, the last one included, so no sources give an empty text and
  // not a lone separator.
  const std::vector<Case> cases = {
      {"no sources", {}, ""},
      {"one", {"a: 1"}, "a: 1" + sep},
      {"two", {"a: 1\nb: 2", "c"}, "a: 1\nb: 2" + sep + "c" + sep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelWorld t;
    t.world.Step();  // the remote config's own block is a source too: take it out of the picture
    engine::DestroyImmediate(&Managers::RemoteConfig::Instance()->gameObject());
    for (const std::string& block : c.blocks) t.Source(block);
    engine::UITextMesh& text = t.Panel();
    t.world.Step(2);
    EXPECT_EQ(text.RawText(), c.text);
  }
}

TEST(StatsManagerTest, SourcesAreFoundOnceLaterOnesAreNotShownAndDestroyedOnesAreSkipped) {
  PanelWorld t;
  FixedStats& first = t.Source("first");
  FixedStats& doomed = t.Source("doomed");
  engine::GameObject& hidden = t.world.Create("hidden");
  hidden.AddComponent<FixedStats>()->block = "hidden";
  hidden.SetActive(false);
  engine::UITextMesh& text = t.Panel();
  t.world.Step();
  // The remote config was created in the PanelWorld constructor, before the sources, so its block
  // heads the text.
  const std::string remote = Managers::RemoteConfig::Instance()->GetStats();
  const std::string sep = StatsManager::kSeparator;
  EXPECT_EQ(text.RawText(), remote + sep + "first" + sep + "doomed" + sep);
  t.Source("late");
  engine::Destroy(&doomed.gameObject());
  first.block = "changed";
  t.world.Step(2);
  EXPECT_EQ(text.RawText(), remote + sep + "changed" + sep) << "rebuilt each frame";
}

TEST(StatsManagerTest, SwitchedOffRemotelyThePanelDestroysItsObject) {
  PanelWorld t(engine::Json{{"isStatsEnabled", false}});
  t.Source("a");
  // A Ref turns false once its object is destroyed; the plain reference from Panel() would dangle
  // here.
  engine::Ref<engine::UITextMesh> text = &t.Panel();
  t.world.Step(2);
  EXPECT_FALSE(text);
}

}  // namespace

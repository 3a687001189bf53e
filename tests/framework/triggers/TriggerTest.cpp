/*
 * Binds components to the named actions of an action manager and checks what runs when those
 * actions are raised. In most cases a trigger is created, given its event name and started by a
 * world step, which is when it binds; only then is the action raised. The effects are read from
 * counters, recorded calls, the haptics and sound records, particle counts and the world's log.
 * The last cases load their scenes from JSON, so that entries, kinds and operations come from
 * authored text instead of being set in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/FrameworkRegistration.h"
#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/triggers/ActionTrigger.h"
#include "framework/triggers/BaseTrigger.h"
#include "framework/triggers/FeedbackTrigger.h"
#include "framework/triggers/HapticManager.h"
#include "framework/triggers/HapticTrigger.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Time.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "support/SceneFile.h"
#include "support/TempFolder.h"
#include "support/World.h"

using Core::ActionTriggers::ActionTrigger;
using Core::ActionTriggers::BaseTrigger;
using Core::ActionTriggers::FeedbackTrigger;
using Core::ActionTriggers::HapticTrigger;
using Core::Enums::EventTypes;
using Core::Interfaces::ActionKind;
using engine::HapticPreset;
using Managers::ActionManager;
using Managers::CoreManager;
using Managers::HapticManager;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

constexpr int kFramesPerSecond = 60;

// An action source with the kinds the manager's own actions lack, and an action of another
// argument type (published as Other, as the game's hub does with its enum action).
struct Source : engine::Component, Core::Interfaces::IAction {
  engine::Action<float> Scored;
  engine::Action<bool> Toggled;
  engine::Action<std::string> Said;
  engine::Action<double> Measured;
  // The sink receives the addresses of this component's own members, so what it was given is valid
  // only while the component lives.
  void PublishActions(Core::Interfaces::ActionFieldSink& sink) override {
    sink.Publish({"Scored", ActionKind::Float, &Scored});
    sink.Publish({"Toggled", ActionKind::Bool, &Toggled});
    sink.Publish({"Said", ActionKind::String, &Said});
    // An action of kind Other goes out without a pointer: std::monostate gives a binder nothing to
    // attach to. The name is known all the same, so a trigger asking for it gets the kind-mismatch
    // error and not the one for a missing name.
    sink.Publish({"Measured", ActionKind::Other, std::monostate{}});
  }
};

struct CountingTrigger : BaseTrigger {
  int count = 0;
  void Trigger() override { ++count; }
};

// Members are initialised in the order they are declared, so the world has to stay first: both the
// manager and the source are taken from it. Each test gets a fresh fixture, hence an empty log and
// actions without listeners from other tests.
struct TriggerTest : ::testing::Test {
  FrameworkWorld world;
  ActionManager* manager = world.actions;
  Source* source = world.Create("source").AddComponent<Source>();

  // The name is set after the component has been added, which is early enough because binding
  // waits for the next step. A caller must step the world before raising, or the count stays 0.
  // The world keeps the component; the reference ends with it.
  CountingTrigger& Counting(const std::string& name) {
    auto* trigger = world.Create("trigger " + name).AddComponent<CountingTrigger>();
    trigger->eventName = name;
    return *trigger;
  }
};

// Binding by name: each kind of action runs the effect once per raise whatever it carries; a
// miss and a kind mismatch bind nothing, with their errors.
TEST_F(TriggerTest, ATriggerBindsByNameToAnActionOfAnyKindAndIgnoresTheArgument) {
  struct Case {
    std::string name;
    std::function<void(TriggerTest&)> raise;
    int runs;
    // The complete list of errors in logged order, so an extra message fails the case as much as a
    // lacking one.
    std::vector<std::string> errors;
  };
  // No action is called Missing, so that row raises OnGameWin, which exists, to show that the
  // trigger did not fall back to another action. The Measured row raises the very action it names
  // and must still count nothing.
  const std::vector<Case> cases = {
      {"OnGameWin", [](TriggerTest& t) { t.manager->OnGameWin.Raise(); }, 1, {}},
      {"OnLevelChanged", [](TriggerTest& t) { t.manager->OnLevelChanged.Raise(4); }, 1, {}},
      {"Scored", [](TriggerTest& t) { t.source->Scored.Raise(2.5f); }, 1, {}},
      {"Toggled", [](TriggerTest& t) { t.source->Toggled.Raise(true); }, 1, {}},
      {"Said", [](TriggerTest& t) { t.source->Said.Raise("hi"); }, 1, {}},
      {"Missing", [](TriggerTest& t) { t.manager->OnGameWin.Raise(); }, 0,
       {"Action not found: Missing", "Action Missing not found"}},
      {"Measured", [](TriggerTest& t) { t.source->Measured.Raise(1.0); }, 0,
       {"Action not found: Measured", ActionManager::KindMismatchText("Measured", EventTypes::Void)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world and the triggers of earlier rows stay in it. Clearing the log
    // leaves only this row's errors to compare, and the new trigger starts its own count at 0.
    world.log().Clear();
    CountingTrigger& trigger = Counting(c.name);
    world.Step();
    EXPECT_EQ(trigger.IsBound(), c.runs > 0);
    c.raise(*this);
    EXPECT_EQ(trigger.count, c.runs);
    EXPECT_EQ(world.log().Errors(), c.errors);
  }
}

TEST_F(TriggerTest, ADestroyedTriggerIsNeverCalledAgainWhileTheActionLivesOn) {
  CountingTrigger& kept = Counting("OnGameWin");
  CountingTrigger& doomed = Counting("OnGameWin");
  world.Step();
  manager->OnGameWin.Raise();
  // The step after this call lets the removal take effect. The kept trigger counts one win before
  // it and one after it, which gives the 2 below.
  engine::Destroy(&doomed.gameObject());
  world.Step();
  manager->OnGameWin.Raise();  // would call into the destroyed trigger if it were still attached
  EXPECT_EQ(kept.count, 2);
  // The listener count shows that the destroyed trigger was detached from the action, which the
  // kept trigger's count alone would not reveal.
  EXPECT_EQ(manager->OnGameWin.Count(), 1u) << "only the live trigger's listener is left";
}

TEST_F(TriggerTest, WithoutAManagerTriggersStayUnboundAndTheNamePickerSaysSo) {
  // Removed at once, so that no manager exists when the components below start. The fixture's
  // manager pointer dangles from here on and must not be used in the rest of this test.
  engine::DestroyImmediate(&manager->gameObject());
  CountingTrigger& trigger = Counting("OnGameWin");
  auto* entries = world.Create("entries").AddComponent<ActionTrigger>();
  entries->Events.resize(1);
  entries->Events[0].eventName = "OnGameWin";
  world.Step();
  EXPECT_FALSE(trigger.IsBound());
  EXPECT_EQ(entries->ConnectedCount(), 0u);
  // Two components start without a manager, the counting trigger and the action trigger, and the
  // message stands in the log twice.
  EXPECT_EQ(world.log().Errors(), (std::vector<std::string>{"GlobalEventsController not found", "GlobalEventsController not found"}));
  // The picker gets a one-line list with the reason instead of an empty one, so code that shows
  // the names has to expect text that is not an action's name.
  EXPECT_EQ(trigger.GetEvents(), std::vector<std::string>{"No GlobalEventsController found"});
  EXPECT_EQ(trigger.Descriptions(), nullptr);

  // A manager that comes later (the next scene's) is found again by the shared look-up.
  ActionManager* later = world.Create("later").AddComponent<ActionManager>();
  // Created after the new manager, so its start can find it. The first trigger started without one
  // and is not looked at again.
  CountingTrigger& second = Counting("OnGameWin");
  world.Step();
  later->OnGameWin.Raise();
  EXPECT_EQ(second.count, 1);
  ASSERT_NE(second.Descriptions(), nullptr);
  EXPECT_EQ(second.Descriptions()->size(), 2u);
  EXPECT_EQ(second.GetEvents().front(), "OnGameStarted");
}

// HapticManager's break on the game clock: requests (a win each) at the given frames of a run
// at the given time scale; how many patterns play.
TEST(HapticThrottle, RequestsInsideTheBreakOnTheScaledClockAreDropped) {
  struct Case {
    const char* name;
    float minBreak;
    float timeScale;
    // Frames count at 60 per second of real time: 18 frames are 0.3 s, and at time scale 2 they
    // are 0.6 s on the game clock.
    std::vector<int> framesBetween;  // before each request after the first
    std::uint64_t played;
  };
  // In the row about a dropped request the wins fall at 0, 0.3 and 0.6 s with a break of 0.5 s.
  // The second is dropped; the third is 0.6 s after the last one played and plays, giving 2. Had
  // the dropped one restarted the break, only 0.3 s would have passed and the result would be 1.
  // With a break of 0 even wins within the same frame all play.
  const std::vector<Case> cases = {
      {"two wins 0.3 s apart", 0.5f, 1, {18}, 1},
      {"two wins 0.6 s apart", 0.5f, 1, {36}, 2},
      {"the first request always plays", 100, 1, {}, 1},
      {"a dropped request does not restart the break", 0.5f, 1, {18, 18}, 2},
      {"a break of 0 lets every request through", 0, 1, {0, 0, 1}, 4},
      {"double speed: 0.3 real s is 0.6 game s", 0.5f, 2, {18}, 2},
      {"double speed: 0.2 real s is 0.4 game s", 0.5f, 2, {12}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so that neither the number of played patterns nor the time of the
    // last one carries over.
    FrameworkWorld run;
    auto* actions = run.actions;
    run.Create("haptics").AddComponent<HapticManager>()->SetMinBreak(c.minBreak);
    auto* trigger = run.Create("trigger").AddComponent<HapticTrigger>();
    trigger->eventName = "OnGameWin";
    trigger->presetType = HapticPreset::Success;
    engine::Time::SetScale(c.timeScale);
    run.Step();
    actions->OnGameWin.Raise();
    for (const int frames : c.framesBetween) {
      run.Step(frames);
      actions->OnGameWin.Raise();
    }
    // The scale is set through a static call and not on this run's world, so it is put back before
    // the next row or test starts. The checks come after it, so a failing one cannot leave the
    // scale changed.
    engine::Time::SetScale(1);
    EXPECT_EQ(run.engine().haptics().PlayedCount(HapticPreset::Success), c.played);
    // The total equals the count for Success, so no other pattern was played in its place.
    EXPECT_EQ(run.engine().haptics().PlayedCount(), c.played);
  }
}

TEST_F(TriggerTest, AHapticTriggerOnAnIntActionPlaysOnEveryChange) {
  world.Create("haptics").AddComponent<HapticManager>()->SetMinBreak(0.1f);
  auto* trigger = world.Create("trigger").AddComponent<HapticTrigger>();
  trigger->eventName = "OnLevelChanged";
  trigger->presetType = HapticPreset::MediumImpact;
  world.Step();
  manager->OnLevelChanged.Raise(1);
  // 60 / 5 = 12 frames are 0.2 s, longer than the break of 0.1 s, so the second change is not
  // dropped.
  world.Step(kFramesPerSecond / 5);
  manager->OnLevelChanged.Raise(2);
  EXPECT_EQ(world.engine().haptics().PlayedCount(HapticPreset::MediumImpact), 2u);
}

TEST(HapticTriggerAlone, WithoutAHapticManagerItWarnsAtStartAndPlaysNothing) {
  FrameworkWorld bare;
  auto* actions = bare.actions;
  auto* lonely = bare.Create("trigger").AddComponent<HapticTrigger>();
  lonely->eventName = "OnGameWin";
  lonely->presetType = HapticPreset::Failure;
  bare.Step();
  actions->OnGameWin.Raise();
  EXPECT_EQ(bare.engine().haptics().PlayedCount(), 0u);
  // Read after the raise, so the single entry also shows that raising the action adds no further
  // warning.
  EXPECT_EQ(bare.log().Warnings(), std::vector<std::string>{"There is no instance of HapticManager in the scene"});
}

TEST_F(TriggerTest, AFeedbackTriggerPlaysItsLivePlayersInOrderAndNothingWhenItHasNone) {
  // Builds a player with a single sound step and uses one string for both the object's name and
  // the sound, so a request in the sound record points back to its player.
  auto player = [&](const char* sound) {
    auto* p = world.Create(sound).AddComponent<engine::FeedbackPlayer>();
    engine::FeedbackStep step;
    step.step = engine::FeedbackStepKind::Sound;
    step.sound = sound;
    p->steps = {step};
    return p;
  };
  engine::FeedbackPlayer* chime = player("chime");
  engine::FeedbackPlayer* gone = player("buzz");
  engine::FeedbackPlayer* click = player("click");
  auto* trigger = world.Create("trigger").AddComponent<FeedbackTrigger>();
  trigger->eventName = "OnGameWin";
  // The order differs from the order of creation (chime, buzz, click), so the requests below can
  // only match if the players run in list order.
  trigger->SetFeedbacks({click, gone, chime});
  auto* empty = world.Create("empty").AddComponent<FeedbackTrigger>();
  empty->eventName = "OnGameLost";
  // Destroyed while the trigger still lists it. The trigger has to skip this entry and go on to
  // chime.
  engine::DestroyImmediate(&gone->gameObject());
  world.Step();
  manager->OnGameWin.Raise();
  manager->OnGameLost.Raise();
  const auto& requests = world.engine().sound().Recent();
  // Exactly two requests: click and chime from the win. The lost game reaches a trigger that is
  // bound but has no players, which adds no sound and no error.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].name, "click");
  EXPECT_EQ(requests[1].name, "chime");
  EXPECT_TRUE(empty->IsBound());
  EXPECT_TRUE(world.log().Errors().empty()) << ::testing::PrintToString(world.log().Errors());
}

// The base fixture is constructed first, so the world is ready when this member initialiser uses
// it. The trigger has no entries yet; a test must add them before the step that starts it.
struct ActionTriggerTest : TriggerTest {
  ActionTrigger* trigger = world.Create("entries").AddComponent<ActionTrigger>();
  // The returned reference points into the Events vector and is lost when the vector grows past
  // its capacity. The tests use it within the same statement and reserve room for their entries
  // beforehand.
  ActionTrigger::Event& Entry(const std::string& name, EventTypes kind) {
    trigger->Events.emplace_back();
    trigger->Events.back().eventName = name;
    trigger->Events.back().eventType = kind;
    return trigger->Events.back();
  }
};

TEST_F(ActionTriggerTest, EachEntryPassesItsActionsArgumentToTheListOfItsKindAndAMissIsSilent) {
  trigger->Events.reserve(4);
  std::vector<int> levels;
  std::vector<float> scores;
  std::vector<std::string> said;
  Entry("OnLevelChanged", EventTypes::Int)._eventInt.AddListener([&](int level) { levels.push_back(level); });
  // Placed between entries that do connect: Scored and Said come after it and must still be
  // reached, so a missing name does not end the start as a kind mismatch does.
  Entry("Nowhere", EventTypes::Void);
  Entry("Scored", EventTypes::Float)._eventFloat.AddListener([&](float score) { scores.push_back(score); });
  Entry("Said", EventTypes::String)._eventString.AddListener([&](std::string text) { said.push_back(text); });
  world.Step();
  manager->OnLevelChanged.Raise(7);
  source->Scored.Raise(12.5f);
  source->Said.Raise("go");
  EXPECT_EQ(levels, std::vector<int>{7});
  EXPECT_EQ(scores, std::vector<float>{12.5f});
  EXPECT_EQ(said, std::vector<std::string>{"go"});
  // Three of the four entries are connected; the one named Nowhere does not count.
  EXPECT_EQ(trigger->ConnectedCount(), 3u);
  EXPECT_TRUE(world.log().Lines().empty()) << "a name no source has is left unconnected silently";
}

TEST_F(ActionTriggerTest, AStoredKindThatNoLongerMatchesEndsTheStartAndLeavesTheLaterEntriesUnconnected) {
  trigger->Events.reserve(3);
  int wins = 0, later = 0;
  Entry("OnGameWin", EventTypes::Void)._event.AddListener([&] { ++wins; });
  Entry("OnLevelChanged", EventTypes::Void);  // the action carries an int now
  Entry("OnGameLost", EventTypes::Void)._event.AddListener([&] { ++later; });
  // The entries connect in list order. OnGameWin is connected before the mismatch is met and stays
  // so, while OnGameLost comes after it and is not reached, hence one win and no later call.
  world.Step();
  manager->OnGameWin.Raise();
  manager->OnGameLost.Raise();
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(world.log().Errors(), std::vector<std::string>{ActionManager::KindMismatchText("OnLevelChanged", EventTypes::Void)});

  trigger->RefreshEventTypes();  // what authoring does when the entries are edited
  // The refresh looks the action up by its name and stores the kind it really has, which turns the
  // entry from Void to Int.
  EXPECT_EQ(trigger->Events[1].eventType, EventTypes::Int);
}

TEST_F(ActionTriggerTest, ADestroyedActionTriggerNoLongerRaisesItsLists) {
  int wins = 0;
  Entry("OnGameWin", EventTypes::Void)._event.AddListener([&] { ++wins; });
  world.Step();
  engine::Destroy(&trigger->gameObject());
  world.Step();
  manager->OnGameWin.Raise();
  EXPECT_EQ(wins, 0);
}

// Entries added after the start (which moves them all) or removed, by other code or by a listener
// of the entry being raised: what was connected at the start keeps reaching its entry while the
// entry is there, the raise under way finishes its list, and nothing is called through a moved
// or removed entry's old place.
TEST_F(ActionTriggerTest, EntriesAddedOrRemovedAfterTheStartLeaveTheConnectionsSound) {
  struct Case {
    const char* name;
    bool fromListener;  // else between the start and the first raise
    bool clear;         // else the entries grow
    std::vector<std::string> calls;
  };
  // Two raises, each running the entry's whole list. When the listener clears the entries, the
  // first raise still gets to its second listener and the second raise finds nothing, so only one
  // pair is left.
  const std::vector<std::string> both{"first", "after", "first", "after"};
  const Case cases[] = {
      {"grown by other code", false, false, both},
      {"grown by its own listener", true, false, both},
      {"removed by its own listener", true, true, {"first", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* entries = world.Create("entries").AddComponent<ActionTrigger>();
    entries->Events.resize(1);
    // The kind keeps its default, which suits OnGameWin because it carries no argument.
    entries->Events[0].eventName = "OnGameWin";
    std::vector<std::string> calls;
    bool changed = false;
    // Makes the change once, though the listener asks for it on both raises: exchange hands back
    // the old flag, which is false only the first time. Growing to more than the capacity forces
    // the vector to move its elements; a smaller growth might leave them in place and prove
    // nothing.
    const auto change = [&] {
      if (std::exchange(changed, true)) return;
      if (c.clear) entries->Events.clear();
      else entries->Events.resize(entries->Events.capacity() + 8);
    };
    entries->Events[0]._event.AddListener([&] {
      calls.push_back("first");
      if (c.fromListener) change();
    });
    entries->Events[0]._event.AddListener([&] { calls.push_back("after"); });
    world.Step();
    if (!c.fromListener) change();
    manager->OnGameWin.Raise();
    manager->OnGameWin.Raise();
    EXPECT_EQ(calls, c.calls);
    // Counts what was connected at the start: entries added later are not connected by being
    // there, and clearing the entries does not lower the number.
    EXPECT_EQ(entries->ConnectedCount(), 1u);
    // The listeners capture locals of this loop pass by reference. Left alive, the trigger would
    // answer the next row's raise and call them after those locals are gone.
    engine::DestroyImmediate(&entries->gameObject());
  }
}

// The authored form: entries, kinds by name and listener entries calling registered operations.
// A listener that destroys its action trigger at once ends what the trigger does for that
// raise: the rest of the entry's list and the trigger's later entries on the action stay quiet.
TEST_F(TriggerTest, AListenerThatDestroysItsActionTriggerAtOnceEndsTheTriggersRaise) {
  auto* entries = world.Create("entries").AddComponent<ActionTrigger>();
  entries->Events.resize(2);
  std::vector<std::string> calls;
  // Both entries listen to the same action, so without the destruction one raise would run the
  // first list and then the second.
  for (ActionTrigger::Event& entry : entries->Events) entry.eventName = "OnGameWin";
  entries->Events[0]._event.AddListener([&] {
    calls.push_back("destroy");
    engine::DestroyImmediate(&entries->gameObject());
  });
  entries->Events[0]._event.AddListener([&] { calls.push_back("same list"); });
  entries->Events[1]._event.AddListener([&] { calls.push_back("next entry"); });
  world.Step();
  manager->OnGameWin.Raise();
  // The second raise shows that no connection of the destroyed trigger is left on the action.
  manager->OnGameWin.Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"destroy"});
}

// Authored calls that loop back into their own list (a button that clicks itself, two that
// click each other, an entry that raises its own action again) run once round and stop, with
// one error naming the list; the other entries of the list still run on every call.
TEST(ListenerLoopFile, ACallThatLoopsBackIntoItsOwnListIsSkippedWithOneError) {
  struct Case {
    const char* name;
    const char* objects;
    std::function<void(World&)> act;  // twice, so that the error shows it is reported once
    std::size_t particles;
    std::vector<std::string> errors;
  };
  // Returns a function that looks the button up when it is called, because the world does not
  // exist yet when the table is built. Only the pointer to the name is captured, so the name has
  // to outlive the table, as a string literal does.
  const auto click = [](const char* name) {
    return [name](World& w) { w.scene().FindObject(name)->GetComponent<engine::Button>()->Click(); };
  };
  // Each act leaves one particle, so two acts leave 2. With the two buttons, A clicks B, B emits
  // one particle and clicks A again, and there the nested call is skipped. The second act does the
  // same but logs no second error.
  const std::vector<Case> cases = {
      {"a button that clicks itself",
       R"({"id": "a", "name": "A", "components": [{"type": "Button", "onClick": [
           {"target": "a", "component": "Button", "operation": "Click"},
           {"target": "sparks", "component": "ParticleSystem", "operation": "Emit", "argument": 1}]}]})",
       click("A"), 2, {"A listener list of 'A' calls back into itself through Button.Click on 'A'; the nested call is skipped"}},
      {"two buttons that click each other",
       R"({"id": "a", "name": "A", "components": [{"type": "Button", "onClick": [
           {"target": "b", "component": "Button", "operation": "Click"}]}]},
          {"id": "b", "name": "B", "components": [{"type": "Button", "onClick": [
           {"target": "sparks", "component": "ParticleSystem", "operation": "Emit", "argument": 1},
           {"target": "a", "component": "Button", "operation": "Click"}]}]})",
       click("A"), 2, {"A listener list of 'A' calls back into itself through Button.Click on 'B'; the nested call is skipped"}},
      {"an entry that raises its own action",
       R"({"id": "core", "name": "Core", "components": [{"type": "TouchController"}, {"type": "CoreManager", "autoStart": false}]},
          {"id": "earn", "name": "Earn", "components": [{"type": "ActionTrigger", "Events": [
           {"eventName": "OnMoneyChanged", "eventType": "Int", "_eventInt": [
             {"target": "sparks", "component": "ParticleSystem", "operation": "Emit", "argument": 1},
             {"target": "core", "component": "CoreManager", "operation": "EarnMoney", "argument": 1}]}]}]})",
       [](World& w) { w.scene().FindComponent<CoreManager>()->EarnMoney(5); }, 2,
       {"A listener list of 'Earn' calls back into itself through CoreManager.EarnMoney on 'Core'; the nested call is "
        "skipped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the world and therefore destroyed after it.
    testing_support::SceneFile file;
    World world;
    // The shared objects end with a comma and the closing brackets follow the row's text, so each
    // row has to supply at least one object, without brackets around the list.
    ASSERT_TRUE(file.Load(world, std::string(R"({"objects": [
      {"id": "actions", "name": "Actions", "components": [{"type": "ActionManager"}]},
      {"id": "sparks", "name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}, )") +
                                     c.objects + "]}"))
        << ::testing::PrintToString(world.log().Errors());
    world.Step();
    c.act(world);
    c.act(world);
    EXPECT_EQ(world.scene().FindObject("Sparks")->GetComponent<engine::ParticleSystem>()->ParticleCount(), c.particles);
    EXPECT_EQ(world.log().Errors(), c.errors);
  }
}

TEST(ActionTriggerFile, AnAuthoredEntryCallsItsOperationWithTheActionsArgument) {
  // The registry, the folder and the library are all declared before the world, so they outlive
  // the scene that is loaded through them.
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  RegisterFrameworkComponents(registry);
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "scenes");
  // Both files are written through temporary streams, which close at the end of their statements,
  // so the text is complete on disk before the library reads it.
  std::ofstream(folder / "build.json") << R"({"scenes": ["Main"]})";
  std::ofstream(folder / "scenes/Main.json") << R"({"objects": [
    {"id": "actions", "name": "Actions", "components": [{"type": "ActionManager"}]},
    {"id": "sparks", "name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"id": "fx", "name": "FX", "components": [
      {"type": "FeedbackPlayer", "steps": [{"step": "Haptic", "preset": "HeavyImpact"}]},
      {"type": "FeedbackTrigger", "eventName": "OnGameWin", "feedbacks": [{"component": "fx"}]},
      {"type": "ActionTrigger", "Events": [
        {"eventName": "OnLevelChanged", "eventType": "Int",
         "_eventInt": [{"target": "sparks", "component": "ParticleSystem", "operation": "Emit"}]}]}]}
  ]})";
  engine::AssetLibrary library(registry, folder.Path());
  World world;
  // The build list has to be installed before the load, since the scene is asked for by its index
  // in that list: 0 is Main.
  ASSERT_TRUE(library.InstallBuildList(world.engine()));
  ASSERT_TRUE(world.engine().LoadSceneNow(0)) << ::testing::PrintToString(world.log().Errors());
  world.Step();
  auto* actions = world.scene().FindComponent<ActionManager>();
  actions->OnLevelChanged.Raise(6);
  actions->OnGameWin.Raise();
  // The authored entry gives no argument of its own, so Emit receives the 6 the action was raised
  // with.
  EXPECT_EQ(world.scene().FindObject("Sparks")->GetComponent<engine::ParticleSystem>()->ParticleCount(), 6u);
  // The trigger's feedback entry names the object it sits on, whose player holds the haptic step.
  // The scene has no HapticManager, so this way of playing a pattern does not depend on one.
  EXPECT_EQ(world.engine().haptics().PlayedCount(HapticPreset::HeavyImpact), 1u);
}

}  // namespace

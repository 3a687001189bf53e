/*
 * These tests check how ActionManager finds actions by name among the components of a scene and
 * attaches listeners to them. Source and OtherSource publish fields with overlapping names but
 * different kinds, which shows whose field wins in the listing, in the type look-up and in
 * binding. The tests bind through AddListenerToAction or ConnectEventToAction, then raise the
 * actions directly and compare what was heard and what was logged. Later tests tie listeners to an
 * owning component and check that they fall silent once it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/managers/ActionManager.h"
#include "support/World.h"

using Core::Enums::EventTypes;
using Core::Interfaces::ActionKind;
using Managers::ActionManager;
using Managers::Callback;
using testing_support::World;
using BindResult = ActionManager::BindResult;

namespace {

// An action source with one action of each kind that the standard actions lack, an action of
// another argument type and a field that is not an action; both of the last are published as
// Other, as a source does for every public field that cannot be bound.
struct Source : engine::Component, Core::Interfaces::IAction {
  engine::Action<bool> Toggled;
  engine::Action<std::string> Said;
  // An action of double has no kind of its own, so it is published without a pointer and cannot be
  // bound, although it is a real action.
  engine::Action<double> Measured;
  engine::Action<float> Scored;
  int counter = 0;
  // The order of these calls matters to the tests: names are listed in this order, and a look-up
  // by name walks the fields from the first one.
  void PublishActions(Core::Interfaces::ActionFieldSink& sink) override {
    sink.Publish({"Toggled", ActionKind::Bool, &Toggled});
    sink.Publish({"Said", ActionKind::String, &Said});
    sink.Publish({"Measured", ActionKind::Other, std::monostate{}});
    sink.Publish({"Scored", ActionKind::Float, &Scored});
    sink.Publish({"counter", ActionKind::Other, std::monostate{}});
  }
};

// A second source that also has actions called Scored and Measured, of other kinds.
struct OtherSource : engine::Component, Core::Interfaces::IAction {
  engine::Action<int> Scored;
  engine::Action<float> Measured;
  // Scored is an int here and a float in Source, while Measured can be bound here and not there. A
  // test that creates Source first can therefore tell from the resulting kind which field was
  // picked.
  void PublishActions(Core::Interfaces::ActionFieldSink& sink) override {
    sink.Publish({"Scored", ActionKind::Int, &Scored});
    sink.Publish({"Measured", ActionKind::Float, &Measured});
  }
};

// Has no behaviour; it serves as the owner whose lifetime a listener is tied to.
struct Listener : engine::Component {};

// The order is part of the expectation, and the tests index into it: OnLevelChanged is entry 6,
// and the first name from another source comes at entry 8.
const std::vector<std::string> kStandardNames = {"OnGameStarted", "OnGameEnded", "OnNewLevelLoaded",
                                                 "OnGameLost",    "OnGameWin",   "OnGameRestarted",
                                                 "OnLevelChanged", "OnMoneyChanged"};

// The first list is taken by value, so the shared constant is copied and never changed.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ActionManagerTest : ::testing::Test {
  World world;
  // Must stay below world, since members are initialised in declaration order and this one is
  // created inside that world.
  ActionManager* manager = world.Create("actions").AddComponent<ActionManager>();
};

TEST_F(ActionManagerTest, NamesListTheManagerFirstThenActiveSourcesInSceneOrder) {
  EXPECT_EQ(manager->GetActionNames(), kStandardNames) << "only the manager";

  auto* first = world.Create("first").AddComponent<Source>();
  auto& inactive = world.Create("inactive");
  inactive.AddComponent<OtherSource>();
  inactive.SetActive(false);
  world.Create("second").AddComponent<OtherSource>();

  EXPECT_EQ(manager->GetActionNames(),
            Concat(kStandardNames, {"Toggled", "Said", "Scored", "Scored", "Measured"}))
      << "fields of other kinds are not listed; names are not de-duplicated; inactive sources are skipped";
  const auto named = manager->GetNamedActions();
  // Eight standard names, three from the first source (Toggled, Said, Scored) and two from the
  // second (Scored, Measured) make 13. The inactive source would have added two more.
  ASSERT_EQ(named.size(), 13u);
  EXPECT_EQ(named[6].type, EventTypes::Int);
  EXPECT_EQ(named[8].type, EventTypes::Bool);
  EXPECT_EQ(named[9].type, EventTypes::String);
  EXPECT_EQ(named[10].type, EventTypes::Float);
  EXPECT_EQ(named[11].type, EventTypes::Int) << "each with its own source's kind";
  const auto sources = manager->GetActionComponents();
  // The manager counts as a source itself and comes first, followed by the two active ones.
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0].Get(), manager);
  EXPECT_EQ(sources[1].Get(), first);

  // The immediate form removes the source at once, so the next call must already leave out its
  // three names without a frame in between.
  engine::DestroyImmediate(&first->gameObject());
  EXPECT_EQ(manager->GetActionNames(), Concat(kStandardNames, {"Scored", "Measured"})) << "computed afresh at each call";
  EXPECT_TRUE(world.log().Errors().empty());
}

// Source is created first, so its float Scored wins over the int one. Its Measured cannot be
// bound, so the search goes on to the float in OtherSource. Names are case-sensitive, and a field
// that is published but not bindable, such as counter, is reported as missing.
TEST_F(ActionManagerTest, TypesComeFromTheFirstBindableFieldOfThatName) {
  world.Create().AddComponent<Source>();
  world.Create().AddComponent<OtherSource>();
  struct Case {
    std::string name;
    EventTypes type;
    // Needed because a miss also returns Void, the same value as for a real action without an
    // argument; only the logged error tells the two apart.
    bool found;
  };
  const std::vector<Case> cases = {
      {"OnGameStarted", EventTypes::Void, true},  {"OnLevelChanged", EventTypes::Int, true},
      {"Toggled", EventTypes::Bool, true},        {"Said", EventTypes::String, true},
      {"Scored", EventTypes::Float, true},
      // The first source's Measured is not bindable: the look-up passes over it.
      {"Measured", EventTypes::Float, true},
      {"counter", EventTypes::Void, false},       {"Descriptions", EventTypes::Void, false},
      {"ongamestarted", EventTypes::Void, false}, {"Nowhere", EventTypes::Void, false},
  };
  for (const Case& c : cases) {
    // The log gathers messages across calls, so it is emptied to leave just this case's error.
    world.log().Clear();
    EXPECT_EQ(manager->GetActionType(c.name), c.type) << c.name;
    const std::vector<std::string> errors = c.found ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"Action not found: " + c.name};
    EXPECT_EQ(world.log().Errors(), errors) << c.name;
  }
}

// One listener of the given kind bound by name; then every action is raised once.
struct BindCase {
  std::string name;
  EventTypes listener;
  BindResult result;
  // Empty for a refused binding, since nothing may be attached then.
  std::string heard;  // what the listener received when the actions were raised
};

// A world of its own per case, so that no case sees another's listeners.
TEST(ActionManagerBindingTest, AddListenerBindsByKindAndRefusesMissesAndMismatches) {
  // Measured with a float listener is the case to keep in mind: GetActionType reports Float for
  // that name, yet binding stops at the first source's unbindable field and gives a mismatch. A
  // type that was looked up is therefore no promise that binding will succeed.
  const std::vector<BindCase> cases = {
      {"OnGameWin", EventTypes::Void, BindResult::Bound, "void"},
      {"OnMoneyChanged", EventTypes::Int, BindResult::Bound, "int 7"},
      {"Scored", EventTypes::Float, BindResult::Bound, "float 2.5"},
      {"Toggled", EventTypes::Bool, BindResult::Bound, "bool 1"},
      {"Said", EventTypes::String, BindResult::Bound, "string hi"},
      // The first field of the name is the target, whatever its kind: the second source's
      // int Scored is never reached.
      {"Scored", EventTypes::Int, BindResult::KindMismatch, ""},
      {"OnGameStarted", EventTypes::Int, BindResult::KindMismatch, ""},
      {"OnLevelChanged", EventTypes::Void, BindResult::KindMismatch, ""},
      {"Measured", EventTypes::Void, BindResult::KindMismatch, ""},
      // Binding takes the first field of the name even where the type look-up passes over it.
      {"Measured", EventTypes::Float, BindResult::KindMismatch, ""},
      {"counter", EventTypes::Int, BindResult::KindMismatch, ""},
      {"Descriptions", EventTypes::String, BindResult::KindMismatch, ""},
      {"Missing", EventTypes::Void, BindResult::NotFound, ""},
      {"Missing", EventTypes::Bool, BindResult::NotFound, ""},
  };
  for (const BindCase& c : cases) {
    World local;
    auto* actions = local.Create().AddComponent<ActionManager>();
    auto* first = local.Create().AddComponent<Source>();
    auto* second = local.Create().AddComponent<OtherSource>();
    std::string heard;
    BindResult result = BindResult::NotFound;
    // The callback's argument type is fixed at compile time, so each listener kind needs its own
    // call. Each listener writes its kind and value into heard, which shows that the right
    // argument came through.
    switch (c.listener) {
      case EventTypes::Void:
        result = actions->AddListenerToAction(c.name, Callback<>([&] { heard += "void"; }), nullptr);
        break;
      case EventTypes::Int:
        result = actions->AddListenerToAction(
            c.name, Callback<int>([&](int v) { heard += "int " + std::to_string(v); }), nullptr);
        break;
      case EventTypes::Float:
        // std::to_string gives 2.500000 for 2.5, and the first three characters leave the 2.5 that
        // the table expects.
        result = actions->AddListenerToAction(
            c.name, Callback<float>([&](float v) { heard += "float " + std::to_string(v).substr(0, 3); }), nullptr);
        break;
      case EventTypes::Bool:
        result = actions->AddListenerToAction(
            c.name, Callback<bool>([&](bool v) { heard += "bool " + std::to_string(v); }), nullptr);
        break;
      case EventTypes::String:
        result = actions->AddListenerToAction(c.name, Callback<std::string>([&](std::string v) { heard += "string " + v; }),
                                              nullptr);
        break;
    }
    EXPECT_EQ(result, c.result) << c.name;
    // Stays empty for a successful binding, which must log nothing. A miss and a mismatch each log
    // exactly one error, with different texts.
    std::vector<std::string> errors;
    if (c.result == BindResult::NotFound) errors = {"Action " + c.name + " not found"};
    if (c.result == BindResult::KindMismatch) errors = {ActionManager::KindMismatchText(c.name, c.listener)};
    EXPECT_EQ(local.log().Errors(), errors) << c.name;

    // Everything is raised, not just the named action, so a listener attached to the wrong one
    // would show up. The values differ for the same reason: an int listener bound to
    // OnMoneyChanged hears 7, while 3 or 9 would point to OnLevelChanged or the second source's
    // Scored.
    actions->OnGameStarted.Raise();
    actions->OnGameWin.Raise();
    actions->OnLevelChanged.Raise(3);
    actions->OnMoneyChanged.Raise(7);
    first->Scored.Raise(2.5f);
    first->Toggled.Raise(true);
    first->Said.Raise("hi");
    second->Scored.Raise(9);
    second->Measured.Raise(4.f);
    EXPECT_EQ(heard, c.heard) << c.name << ": a refused binding attaches nothing";
  }
}

TEST_F(ActionManagerTest, ConnectRaisesTheListenerListWithTheArgumentAndMissesSilently) {
  auto* source = world.Create().AddComponent<Source>();
  auto* owner = world.Create().AddComponent<Listener>();
  // The lists get their listeners before they are connected. Connecting makes the action raise the
  // whole list, so each entry hears the action's argument through it.
  engine::ListenerList<> onWin;
  engine::ListenerList<int> onLevel;
  engine::ListenerList<std::string> onSaid;
  engine::ListenerList<bool> onToggled;
  std::vector<std::string> heard;
  onWin.AddListener([&] { heard.push_back("win"); });
  onLevel.AddListener([&](int v) { heard.push_back("level " + std::to_string(v)); });
  onSaid.AddListener([&](std::string v) { heard.push_back("said " + v); });
  onToggled.AddListener([&](bool v) { heard.push_back(v ? "on" : "off"); });

  EXPECT_EQ(manager->ConnectEventToAction(onWin, "OnGameWin", *owner), BindResult::Bound);
  EXPECT_EQ(manager->ConnectEventToAction(onLevel, "OnLevelChanged", *owner), BindResult::Bound);
  EXPECT_EQ(manager->ConnectEventToAction(onSaid, "Said", *owner), BindResult::Bound);
  EXPECT_EQ(manager->ConnectEventToAction(onToggled, "Toggled", *owner), BindResult::Bound);
  // The same list is already bound to OnGameWin; a miss must leave that binding alone, and the
  // single win heard below confirms it.
  EXPECT_EQ(manager->ConnectEventToAction(onWin, "Nowhere", *owner), BindResult::NotFound);
  EXPECT_TRUE(world.log().Lines().empty()) << "a connect that misses logs nothing";

  // Unlike a miss, a wrong kind is logged here too, with the same text that AddListenerToAction
  // uses.
  EXPECT_EQ(manager->ConnectEventToAction(onLevel, "OnGameWin", *owner), BindResult::KindMismatch);
  EXPECT_EQ(world.log().Errors(),
            std::vector<std::string>{ActionManager::KindMismatchText("OnGameWin", EventTypes::Int)});

  manager->OnGameWin.Raise();
  manager->OnLevelChanged.Raise(4);
  source->Said.Raise("go");
  source->Toggled.Raise(false);
  // One entry per raise: the refused attempt to connect the int list to OnGameWin added no second
  // entry when that action was raised.
  EXPECT_EQ(heard, (std::vector<std::string>{"win", "level 4", "said go", "off"}));
}

TEST_F(ActionManagerTest, ListenersRunInAttachmentOrderAfterThoseAlreadyThere) {
  std::string order;
  // Added straight to the action, without the manager's look-up, to show that both ways share one
  // list and one order.
  manager->OnGameWin.Add([&] { order += "a"; });
  ASSERT_EQ(manager->AddListenerToAction("OnGameWin", Callback<>([&] { order += "b"; }), nullptr), BindResult::Bound);
  ASSERT_EQ(manager->AddListenerToAction("OnGameWin", Callback<>([&] { order += "c"; }), nullptr), BindResult::Bound);
  manager->OnGameWin.Raise();
  EXPECT_EQ(order, "abc");
}

TEST_F(ActionManagerTest, ListenerOfADestroyedComponentIsNeverCalled) {
  auto* source = world.Create().AddComponent<Source>();
  auto* keeps = world.Create("keeps").AddComponent<Listener>();
  auto* dies = world.Create("dies").AddComponent<Listener>();
  // The listener list lives in the component, as a trigger's does: after its destruction a
  // call would reach freed memory.
  struct ListOwner : engine::Component {
    engine::ListenerList<float> scored;
  };
  // This component owns the list it connects and is also passed as the owner, so the binding must
  // end together with the list.
  auto* listOwner = world.Create("list").AddComponent<ListOwner>();
  std::vector<std::string> heard;
  listOwner->scored.AddListener([&](float) { heard.push_back("list"); });

  ASSERT_EQ(manager->AddListenerToAction("OnGameEnded", Callback<>([&] { heard.push_back("keeps"); }), keeps),
            BindResult::Bound);
  ASSERT_EQ(manager->AddListenerToAction("OnGameEnded", Callback<>([&] { heard.push_back("dies"); }), dies),
            BindResult::Bound);
  ASSERT_EQ(manager->ConnectEventToAction(listOwner->scored, "Scored", *listOwner), BindResult::Bound);

  // One owner goes by deferred destruction and the other at once. The frame that follows lets the
  // deferred one take effect, so both are gone before the actions are raised.
  engine::Destroy(dies);
  engine::DestroyImmediate(&listOwner->gameObject());
  world.Step();
  manager->OnGameEnded.Raise();
  // The source itself is still alive and its action is raised normally; only the connection to the
  // destroyed list must stay silent.
  source->Scored.Raise(1.f);
  EXPECT_EQ(heard, std::vector<std::string>{"keeps"});
}

// A start step that binds a list of names, as a trigger does: a mismatch ends the step, the
// names after it stay unbound, and no exception leaves the hook.
struct ListBinder : engine::Component {
  // Must be filled before the component's first frame, because the names are read once, in the
  // hook below.
  std::vector<std::string> names;
  std::vector<std::string> heard;
  // Only a kind mismatch leaves the loop; a name that is not found is passed over and the next one
  // is tried. Each callback uses this, so the component is also given as its owner and the binding
  // ends with it.
  void OnBeforeFirstFrame() override {
    auto* actions = ActionManager::Instance().Get();
    for (const std::string& name : names)
      if (actions->AddListenerToAction(name, Callback<>([this, name] { heard.push_back(name); }), this) ==
          ActionManager::BindResult::KindMismatch)
        return;
  }
};

TEST_F(ActionManagerTest, AMismatchEndsTheBindingStepAndTheFrameGoesOn) {
  auto* binder = world.Create().AddComponent<ListBinder>();
  // The middle name takes an int while the binder offers a callback without an argument, so
  // OnGameWin is bound, OnLevelChanged is refused and OnGameLost is never reached.
  binder->names = {"OnGameWin", "OnLevelChanged", "OnGameLost"};
  world.Step(2);
  manager->OnGameWin.Raise();
  // Nothing hears this raise, which shows that the binding step stopped at the mismatch instead of
  // going on to the next name.
  manager->OnGameLost.Raise();
  EXPECT_EQ(binder->heard, std::vector<std::string>{"OnGameWin"});
  EXPECT_EQ(world.log().Errors(),
            std::vector<std::string>{ActionManager::KindMismatchText("OnLevelChanged", EventTypes::Void)});
}

TEST_F(ActionManagerTest, DescriptionsHoldTheTwoDesignerTexts) {
  // The whole map is compared, so a description added for another action must be added here as
  // well.
  EXPECT_EQ(manager->Descriptions,
            (std::map<std::string, std::string>{
                {"OnGameStarted", "Triggered when player or auto play functionality starts the game"},
                {"OnGameLost", "Triggered when player lost the game"}}));
}

}  // namespace

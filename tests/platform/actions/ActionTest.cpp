/*
 * Tests two callback lists: Action, whose handlers belong to a component or are removed by token,
 * and ListenerList, which keeps authored entries beside those added in code. Most handlers append
 * to a shared list of strings, so one comparison checks which ran, in what order and with what
 * value. The rule behind many of the tests is that a raise or invoke works on the entries it began
 * with. Additions and removals made by a handler count from the next raise, while a handler whose
 * component has been destroyed is skipped even in the raise under way.
 */
#include <gtest/gtest.h>

#include "platform/actions/Action.h"
#include "platform/actions/ListenerList.h"
#include "support/World.h"

using testing_support::World;

namespace {

using Calls = std::vector<std::string>;

// A subscriber that writes "<name>:<value>" for each call it receives.
struct Listener : engine::Component {
  Listener(Calls& calls, std::string name) : calls(&calls), name(std::move(name)) {}
  // There are two methods with the same signature so that the tests can check that removal matches
  // the method as well as the component.
  void OnValue(int value) { calls->push_back(name + ":" + std::to_string(value)); }
  void OnOther(int value) { calls->push_back(name + "/other:" + std::to_string(value)); }
  Calls* calls;
  std::string name;
};

// Members are destroyed in reverse order, so `action` and `calls` go before the world and its
// components. A Listener must therefore not write to `calls` while it is being destroyed.
struct ActionFixture : ::testing::Test {
  World world;
  Calls calls;
  engine::Action<int> action;
  Listener* Make(const std::string& name) {
    return world.Create(name).AddComponent<Listener>(calls, name);
  }
};

TEST_F(ActionFixture, RaiseCallsHandlersInSubscriptionOrder) {
  auto* a = Make("a");
  auto* b = Make("b");
  // b is created second but subscribed first, which tells subscription order from creation order.
  action.Add(b, &Listener::OnValue);
  action.Add(a, &Listener::OnValue);
  action.Add(a, &Listener::OnOther);
  action.Raise(7);
  EXPECT_EQ(calls, (Calls{"b:7", "a:7", "a/other:7"}));
}

TEST_F(ActionFixture, EmptyRaiseDoesNothing) {
  action.Raise(1);
  engine::Action<> none;
  none.Raise();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ActionFixture, HandlerAddedDuringARaiseFirstRunsAtTheNextRaise) {
  auto* a = Make("a");
  auto* late = Make("late");
  action.Add(a, &Listener::OnValue);
  // This handler stays subscribed and adds one more copy of late's handler at every raise. Raise 1
  // adds the first copy, and raise 2 runs that one and adds a second.
  action.Add([&](int) { action.Add(late, &Listener::OnValue); });
  action.Raise(1);
  EXPECT_EQ(calls, (Calls{"a:1"}));
  calls.clear();
  action.Raise(2);
  EXPECT_EQ(calls, (Calls{"a:2", "late:2"})) << "the copy added during raise 2 waits for raise 3";
}

TEST_F(ActionFixture, HandlerRemovedDuringARaiseRunsInThatRaiseOnly) {
  auto* a = Make("a");
  auto* b = Make("b");
  // Runs before b's turn, yet b is still called in this raise. In the second raise it finds
  // nothing to remove, which does no harm.
  action.Add([&](int) { action.Remove(b, &Listener::OnValue); });
  action.Add(a, &Listener::OnValue);
  action.Add(b, &Listener::OnValue);
  action.Raise(1);
  EXPECT_EQ(calls, (Calls{"a:1", "b:1"})) << "the raise works on the list as it began";
  calls.clear();
  action.Raise(2);
  EXPECT_EQ(calls, (Calls{"a:2"}));
}

TEST_F(ActionFixture, DuplicatesAreRemovedOneCopyAtATime) {
  auto* a = Make("a");
  action.Add(a, &Listener::OnValue);
  action.Add(a, &Listener::OnValue);
  action.Add(a, &Listener::OnOther);
  // Two copies of a's OnValue are listed; one call takes away one of them, so the raise below
  // writes a:1 once and not twice.
  EXPECT_TRUE(action.Remove(a, &Listener::OnValue));
  action.Raise(1);
  EXPECT_EQ(calls, (Calls{"a:1", "a/other:1"}));
  EXPECT_TRUE(action.Remove(a, &Listener::OnValue));
  EXPECT_FALSE(action.Remove(a, &Listener::OnValue)) << "nothing left to remove";
  auto* b = Make("b");
  EXPECT_FALSE(action.Remove(b, &Listener::OnOther)) << "same method, other component";
  EXPECT_EQ(action.Count(), 1u);
}

TEST_F(ActionFixture, DestroyedSubscriberIsNeverCalled) {
  auto* a = Make("a");
  auto* b = Make("b");
  action.Add(a, &Listener::OnValue);
  action.Add(b, &Listener::OnValue);
  // Passing a component ties the lambda to that component's life, so it goes with a although it is
  // not one of a's methods.
  action.Add(a, [&](int v) { calls.push_back("a-lambda:" + std::to_string(v)); });
  engine::DestroyImmediate(&a->gameObject());
  action.Raise(3);
  EXPECT_EQ(calls, (Calls{"b:3"}));
  EXPECT_EQ(action.Count(), 1u);
}

TEST_F(ActionFixture, SubscriberDestroyedDuringARaiseIsSkipped) {
  auto* a = Make("a");
  auto* b = Make("b");
  action.Add(a, &Listener::OnValue);
  // Unlike a removal, a destruction takes effect at once: b's entry is in the list the raise began
  // with, but it is not called when its turn comes.
  action.Add([&](int) { engine::DestroyImmediate(b); });
  action.Add(b, &Listener::OnValue);
  action.Raise(4);
  EXPECT_EQ(calls, (Calls{"a:4"}));
}

TEST_F(ActionFixture, NestedRaisesSeeTheirOwnSnapshots) {
  auto* a = Make("a");
  bool nested = false;
  // The flag stops endless recursion. Raise(1) calls this handler, which raises 101; the inner
  // raise passes through here without effect and writes a:101, then the outer one goes on and
  // writes a:1.
  action.Add([&](int v) {
    if (!nested) {
      nested = true;
      action.Raise(v + 100);
    }
  });
  action.Add(a, &Listener::OnValue);
  action.Raise(1);
  EXPECT_EQ(calls, (Calls{"a:101", "a:1"}));
}

TEST_F(ActionFixture, TokensRemoveFreeHandlers) {
  int seen = 0;
  // A handler without a component can be named for removal only by its token. The second removal
  // with the same token finds nothing, and the 5 is never added to the 2.
  auto token = action.Add([&](int v) { seen += v; });
  action.Raise(2);
  EXPECT_TRUE(action.Remove(token));
  EXPECT_FALSE(action.Remove(token));
  action.Raise(5);
  EXPECT_EQ(seen, 2);
}

TEST(ListenerList, AuthoredEntriesRunFirstThenCodeEntriesAndDeadTargetsAreSkipped) {
  World world;
  Calls calls;
  engine::ListenerList<float> list;
  auto& target = world.Create("target");
  auto& gone = world.Create("gone");
  list.AddAuthored({&target, "Any", "Run", {}, [&](float v) { calls.push_back("authored:" + std::to_string(int(v))); }});
  list.AddAuthored({&gone, "Any", "Run", {}, [&](float) { calls.push_back("gone"); }});
  auto id = list.AddListener([&](float v) { calls.push_back("code:" + std::to_string(int(v))); });
  // The entry this adds belongs to the next invoke, so "added-late" must not appear below.
  // RemoveAllListeners then drops it together with the entry that added it.
  list.AddListener([&](float) { list.AddListener([&](float) { calls.push_back("added-late"); }); });
  engine::DestroyImmediate(&gone);
  list.Invoke(2);
  EXPECT_EQ(calls, (Calls{"authored:2", "code:2"}));
  list.RemoveListener(id);
  list.RemoveAllListeners();
  calls.clear();
  list.Invoke(3);
  EXPECT_EQ(calls, (Calls{"authored:3"})) << "removing code entries keeps authored ones";
}

// A list that is an element of a growing array, or that is thrown away, by one of its own calls:
// the invoke under way finishes on the entries it began with (authored and code ones), and the
// list, where it now lives, works on.
TEST(ListenerList, ACallThatMovesOrDestroysItsListLetsTheInvokeFinish) {
  struct Case {
    const char* name;
    bool destroy;  // else the array grows, which moves the list
  };
  for (const Case c : {Case{"moved", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    World world;
    Calls calls;
    std::vector<engine::ListenerList<int>> lists(1);
    auto& target = world.Create("target");
    lists[0].AddAuthored({&target, "Any", "Run", {}, [&](int v) {
                            calls.push_back("authored:" + std::to_string(v));
                            // The authored entry runs first, so the list is gone or moved before
                            // the code entry's turn. In the other branch the new size exceeds the
                            // capacity, which forces the vector to reallocate and move its
                            // elements.
                            if (c.destroy) lists.clear();
                            else lists.resize(lists.capacity() + 16);
                          }});
    lists[0].AddListener([&](int v) { calls.push_back("code:" + std::to_string(v)); });
    lists[0].Invoke(1);
    EXPECT_EQ(calls, (Calls{"authored:1", "code:1"}));
    // After clear() there is no lists[0] to invoke again.
    if (c.destroy) continue;
    lists[0].Invoke(2);
    EXPECT_EQ(calls, (Calls{"authored:1", "code:1", "authored:2", "code:2"}));
    EXPECT_TRUE(world.log().Errors().empty());
  }
}

}  // namespace

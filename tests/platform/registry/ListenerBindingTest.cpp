/*
 * Checks how the listener lists of a scene file are bound to component operations and called when
 * an event is invoked. The tests build the same three objects, a counter, a disc and an emitter,
 * and vary the emitter's lists; they then invoke its events and read the effects from the counter
 * and the disc. Binding is part of the load, so a bad entry throws with its pointer and leaves the
 * scene empty. A component destroyed after the load merely causes its call to be skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/assets/AssetTestComponents.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Scene.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using asset_test::Disc;
using asset_test::Emitter;
using engine::GameObject;

namespace {

class ListenerBinding : public ::testing::Test {
 protected:
  // The whole text is read into a tree before anything is built into the scene. A LoadError from
  // any of the steps passes through to the caller.
  void Build(std::string_view text) {
    engine::ObjectTreeReader(w.registry, &w.library)
        .Read(engine::ParseJsonText(text), engine::ObjectTreeReader::Shape::Scene)
        ->Build(w.world.scene());
  }
  // Gives back the pointer and message as one string. A text that loads without trouble yields
  // "(no error)", so a missing refusal shows up as a failed comparison.
  std::string ErrorOf(std::string_view text) {
    try {
      Build(text);
    } catch (const engine::LoadError& error) {
      return error.what();
    }
    return "(no error)";
  }
  // A counter "c", a disc "d" and an emitter "e" whose lists are `lists` (JSON members).
  static std::string Scene(std::string_view lists) {
    return std::string(R"({"objects": [
      {"id": "c", "components": [{"type": "Counter"}]},
      {"id": "d", "components": [{"type": "Disc"}]},
      {"id": "e", "components": [{"type": "Emitter", )") +
           std::string(lists) + "}]}]}";
  }
  // Neither accessor checks for null, so both need a successful Build first. The objects have no
  // name in the file and are found by their id.
  Counter& CounterC() { return *w.world.scene().FindObject("c")->GetComponent<Counter>(); }
  Emitter& EmitterE() { return *w.world.scene().FindObject("e")->GetComponent<Emitter>(); }

  AssetWorld w;
};

TEST_F(ListenerBinding, ConstantArgumentsOfEveryKindReachTheOperationInOrder) {
  Build(Scene(R"("onFire": [
      {"target": "c", "component": "Counter", "operation": "Add", "argument": 5},
      {"target": "c", "component": "Counter", "operation": "Add", "argument": 2},
      {"target": "c", "component": "Counter", "operation": "SetLevel", "argument": 3},
      {"target": "c", "component": "Counter", "operation": "SetFlag", "argument": true},
      {"target": "c", "component": "Counter", "operation": "Say", "argument": "hi"},
      {"target": "c", "component": "Counter", "operation": "Track", "argument": {"object": "d"}},
      {"target": "d", "component": "Shape2D", "operation": "Flip"}])"));
  Emitter& emitter = EmitterE();
  // An ASSERT, because the next line takes element 0 of the list.
  ASSERT_EQ(emitter.onFire.Authored().size(), 7u);
  const auto& first = emitter.onFire.Authored()[0];
  EXPECT_EQ(first.target.Get(), w.world.scene().FindObject("c"));
  EXPECT_EQ(first.componentType, "Counter");
  EXPECT_EQ(first.operation, "Add");
  // The argument is a variant, and std::get<int> throws if the 5 was stored as any other type.
  EXPECT_EQ(std::get<int>(first.argument), 5);

  // One call runs the seven entries: Add(5) and Add(2) bring the total to 7. The last entry names
  // Shape2D although the object holds a Disc, so the lookup must accept a derived component.
  emitter.onFire.Invoke();
  Counter& counter = CounterC();
  EXPECT_EQ(counter.total, 7);
  EXPECT_FLOAT_EQ(counter.level, 3.f) << "an integer in the file is a fine float";
  EXPECT_TRUE(counter.flag);
  EXPECT_EQ(counter.text, "hi");
  EXPECT_EQ(counter.tracked.Get(), w.world.scene().FindObject("d"));
  EXPECT_TRUE(w.world.scene().FindObject("d")->GetComponent<Disc>()->flipped) << "an operation of the base type";
}

TEST_F(ListenerBinding, EntriesWithoutAnArgumentTakeTheListsOwn) {
  Build(Scene(R"(
      "onCount": [{"target": "c", "component": "Counter", "operation": "Add"},
                  {"target": "c", "component": "Counter", "operation": "Reset"},
                  {"target": "c", "component": "Counter", "operation": "Add"}],
      "onLevel": [{"target": "c", "component": "Counter", "operation": "SetLevel"}],
      "onText": [{"target": "c", "component": "Counter", "operation": "Say"}],
      "onObject": [{"target": "c", "component": "Counter", "operation": "Track"}])"));
  Emitter& emitter = EmitterE();
  Counter& counter = CounterC();
  // The start value makes the order visible: 10 + 4 = 14, Reset brings 0, and the second Add
  // leaves 4. With Reset first the total would be 8, with Reset last 0.
  counter.total = 10;
  emitter.onCount.Invoke(4);
  EXPECT_EQ(counter.total, 4) << "Add(4), Reset(), Add(4)";
  // Reset takes no argument, so it may stand in a list that passes an integer; the value is
  // dropped for that entry.
  EXPECT_EQ(counter.resets, 1);
  emitter.onLevel.Invoke(0.75f);
  EXPECT_FLOAT_EQ(counter.level, 0.75f);
  emitter.onText.Invoke("yo");
  EXPECT_EQ(counter.text, "yo");
  GameObject* d = w.world.scene().FindObject("d");
  emitter.onObject.Invoke(d);
  EXPECT_EQ(counter.tracked.Get(), d);
  // Null is a value like any other for this list: Track is still called and receives it, the entry
  // is not skipped.
  emitter.onObject.Invoke(nullptr);
  EXPECT_TRUE(counter.trackedNull);
}

TEST_F(ListenerBinding, ACallIsSkippedOnceItsComponentIsGoneAndCodeListenersStillRun) {
  Build(Scene(R"("onFire": [{"target": "c", "component": "Counter", "operation": "Add", "argument": 1}])"));
  Emitter& emitter = EmitterE();
  int codeCalls = 0;
  // Added from code to an event that already has an entry from the file; the two kinds live side
  // by side on one event.
  emitter.onFire.AddListener([&] { ++codeCalls; });
  // Destroyed at once, so the component is already gone when the event is invoked on the next
  // line.
  engine::DestroyImmediate(w.world.scene().FindObject("c")->GetComponent<Counter>());
  emitter.onFire.Invoke();  // the object is alive, its Counter is not: nothing to call
  EXPECT_EQ(codeCalls, 1);
}

struct BadEntry {
  const char* lists;
  const char* error;
};

TEST_F(ListenerBinding, AnEntryThatCannotBeBoundFailsTheLoad) {
  // The pointer goes as deep as the faulty value: /operation, /target, /argument/object. If
  // something is missing there is no value to name, so the entry itself is reported. Disc is a
  // known type that "c" lacks, while Blaster is no type at all, hence two messages. An integer
  // written as a constant suits SetLevel, as the first test shows, but an integer passed on by
  // onCount is not converted and is refused.
  const BadEntry rows[] = {
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Nope"}])",
       "/objects/2/components/0/onFire/0/operation: Counter has no operation 'Nope'"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Add", "argument": "5"}])",
       "/objects/2/components/0/onFire/0/argument: Counter.Add takes an integer, got a string"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Add", "argument": 1.5}])",
       "/objects/2/components/0/onFire/0/argument: Counter.Add takes an integer, got 1.5"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "SetFlag", "argument": "yes"}])",
       "/objects/2/components/0/onFire/0/argument: Counter.SetFlag takes a boolean, got a string"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Reset", "argument": 1}])",
       "/objects/2/components/0/onFire/0/argument: Counter.Reset takes no argument"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Add"}])",
       R"(/objects/2/components/0/onFire/0: Counter.Add takes an integer; give the entry an "argument")"},
      {R"("onCount": [{"target": "c", "component": "Counter", "operation": "SetLevel"}])",
       R"(/objects/2/components/0/onCount/0: Counter.SetLevel takes a number, and this list passes an integer; give the entry an "argument")"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Track", "argument": {"object": "zz"}}])",
       "/objects/2/components/0/onFire/0/argument/object: there is no object with id 'zz'"},
      {R"("onFire": [{"target": "nobody", "component": "Counter", "operation": "Add", "argument": 1}])",
       "/objects/2/components/0/onFire/0/target: there is no object with id 'nobody'"},
      {R"("onFire": [{"target": "c", "component": "Disc", "operation": "Flip"}])",
       "/objects/2/components/0/onFire/0/component: the object 'c' has no Disc"},
      {R"("onFire": [{"target": "c", "component": "Blaster", "operation": "Fire"}])",
       "/objects/2/components/0/onFire/0/component: there is no component type 'Blaster'"},
      {R"("onFire": [{"target": "c", "component": "Counter"}])",
       R"(/objects/2/components/0/onFire/0: a listener entry needs "operation")"},
      {R"("onFire": [{"target": "c", "component": "Counter", "operation": "Reset", "args": 1}])",
       "/objects/2/components/0/onFire/0/args: a listener entry has no key 'args'"},
      {R"("onFire": ["c.Reset"])", "/objects/2/components/0/onFire/0: expected an object, got a string"},
  };
  for (const BadEntry& row : rows) {
    SCOPED_TRACE(row.lists);
    EXPECT_EQ(ErrorOf(Scene(row.lists)), row.error);
    // The counter and the disc are well formed in every row, yet none of them may remain after the
    // refusal. It also means that each row starts with an empty scene and its ids cannot clash
    // with those of the row before.
    EXPECT_EQ(w.world.scene().ObjectCount(), 0u);
  }
}

}  // namespace

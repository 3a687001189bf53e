/*
 * Checks how JSON scene text becomes component fields, and which documents and registrations are
 * refused. The fixture parses a string, has ObjectTreeReader turn it into a tree using the
 * registered types, and builds that tree into the scene, where the tests look the objects up by
 * id. Bad documents are judged by the exact text of the LoadError, which starts with a JSON
 * pointer to the offending value. The ComponentRegistry tests at the end need no scene: they fill
 * registries of their own and check the rules for names, types and lookups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/assets/AssetTestComponents.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"

using asset_test::AssetWorld;
using asset_test::Counter;
using asset_test::Disc;
using asset_test::Emitter;
using asset_test::Mood;
using asset_test::ShapeWatcher;
using engine::GameObject;

namespace {

// Reads scene documents straight from text, without files.
class FieldKinds : public ::testing::Test {
 protected:
  // Read finishes with the whole document before tree->Build touches the scene, so an error thrown
  // while reading leaves the scene as it was.
  GameObject* Build(std::string_view text) {
    const auto tree = engine::ObjectTreeReader(w.registry, &w.library)
                          .Read(engine::ParseJsonText(text), engine::ObjectTreeReader::Shape::Scene);
    return tree->Build(w.world.scene());
  }
  // Gives the message of the LoadError that Build throws. Any other exception type passes through
  // and fails the test, and a document that loads gives "(no error)", which matches no expected
  // message.
  std::string ErrorOf(std::string_view text) {
    try {
      Build(text);
    } catch (const engine::LoadError& error) {
      return error.what();
    }
    return "(no error)";
  }

  // Holds the registry, the asset library and the world that Build uses. It lives as long as one
  // test, so several Build calls in a test add to the same scene.
  AssetWorld w;
};

TEST_F(FieldKinds, EveryKindIsReadIntoItsField) {
  Build(R"({"objects": [
    {"id": "a", "components": [{"type": "Counter"}]},
    {"id": "e", "components": [{"type": "Emitter",
      "count": -7, "rate": 2.5, "loop": true, "label": "hi", "offset": [1, 2], "direction": [1, 2, 3],
      "tint": "#FF800040", "mood": "Grumpy", "weights": [0.5, 1, 2], "points": [[1, 2], [3, 4]],
      "grid": [[1], [2, 3], []], "tuning": {"speed": 4, "label": "fast"},
      "target": {"object": "a"}, "targets": [{"object": "a"}, null, {"object": "e"}],
      "counter": {"component": "a"}, "anything": {"component": "a", "type": "Counter"}, "volume": 3}]}
  ]})");
  GameObject* a = w.world.scene().FindObject("a");
  GameObject* e = w.world.scene().FindObject("e");
  // Stops here if either object is missing, since the lines below dereference both.
  ASSERT_TRUE(a && e);
  const Emitter& emitter = *e->GetComponent<Emitter>();
  EXPECT_EQ(emitter.count, -7);
  EXPECT_FLOAT_EQ(emitter.rate, 2.5f);
  EXPECT_TRUE(emitter.loop);
  EXPECT_EQ(emitter.label, "hi");
  EXPECT_EQ(emitter.offset, engine::Vector2(1, 2));
  EXPECT_EQ(emitter.direction, engine::Vector3(1, 2, 3));
  // The hex pairs of #FF800040 are red, green, blue, alpha: FF is 255 / 255 = 1, 80 is 128 / 255,
  // 00 is 0 and 40 is 64 / 255.
  EXPECT_EQ(emitter.tint, engine::Color(1, 128 / 255.f, 0, 64 / 255.f));
  EXPECT_EQ(emitter.mood, Mood::Grumpy);
  EXPECT_EQ(emitter.weights, (std::vector<float>{0.5f, 1, 2}));
  EXPECT_EQ(emitter.points, (std::vector<engine::Vector2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(emitter.grid, (std::vector<std::vector<int>>{{1}, {2, 3}, {}}));
  EXPECT_EQ(emitter.tuning, (asset_test::Tuning{4, 0, "fast"})) << "fields left out keep their defaults";
  EXPECT_EQ(emitter.target.Get(), a);
  // The null entry keeps its place in the list, so the count is 3 and the later reference stays at
  // index 2. The check also guards the indexing below.
  ASSERT_EQ(emitter.targets.size(), 3u);
  EXPECT_EQ(emitter.targets[0].Get(), a);
  EXPECT_FALSE(emitter.targets[1]);
  EXPECT_EQ(emitter.targets[2].Get(), e) << "an object may refer to itself";
  EXPECT_EQ(emitter.counter.Get(), a->GetComponent<Counter>()) << "the type comes from the field";
  EXPECT_EQ(emitter.anything.Get(), a->GetComponent<Counter>());
  // The document says 3 and the value reads back as 1, so it was not simply stored in a member.
  EXPECT_FLOAT_EQ(emitter.Volume(), 1.f) << "a property goes through its setter";
}

TEST_F(FieldKinds, ColoursAndVectorsTakeTheirShortForms) {
  Build(R"({"objects": [{"id": "e", "components": [{"type": "Emitter", "tint": [0.5, 0.25, 1], "direction": [4, 5]}]}]})");
  const Emitter& emitter = *w.world.scene().FindObject("e")->GetComponent<Emitter>();
  // Array colours are fractions from 0 to 1, unlike the hex form, whose pairs are divided by 255.
  EXPECT_EQ(emitter.tint, engine::Color(0.5f, 0.25f, 1, 1)) << "no alpha reads as opaque";
  EXPECT_EQ(emitter.direction, engine::Vector3(4, 5, 0)) << "two numbers leave z at 0";
}

TEST_F(FieldKinds, DerivedTypesHaveTheirBasesFieldsAndBaseReferencesTakeThem) {
  Build(R"({"objects": [
    {"id": "d", "components": [{"type": "Disc", "radius": 2, "solid": true}]},
    {"id": "w", "components": [{"type": "ShapeWatcher", "shape": {"component": "d"}}]}
  ]})");
  Disc* disc = w.world.scene().FindObject("d")->GetComponent<Disc>();
  EXPECT_FLOAT_EQ(disc->radius, 2);
  EXPECT_TRUE(disc->Solid()) << "Shape2D's property, inherited";
  // The reference in the document names only the object, with no type, and still resolves to the
  // Disc on it.
  EXPECT_EQ(w.world.scene().FindObject("w")->GetComponent<ShapeWatcher>()->shape.Get(), disc);
}

// Each row: one field of an Emitter (object 0) written wrongly, and the one error it gives.
struct BadValue {
  // The JSON text of the whole member, key and value, because it is spliced into the document as
  // it stands.
  const char* field;
  // The complete message, compared for equality, so a change of wording in the reader has to be
  // made here too.
  const char* error;
};

TEST_F(FieldKinds, AValueOfTheWrongShapeIsRefusedWithItsPointer) {
  // Pointers count from 0 and go as deep as the fault: in [[1], [2, "x"]] the bad value is the
  // second element of the second inner array, hence grid/1/1. A wrong key or id inside a reference
  // is reported at that key, while a value of the wrong kind is reported at the field. 3000000000
  // is a whole number but exceeds 2147483647, the largest 32-bit int, so it gets its own message.
  const BadValue rows[] = {
      {R"("count": "7")", "/objects/0/components/0/count: expected an integer, got a string"},
      {R"("count": 1.5)", "/objects/0/components/0/count: expected an integer, got 1.5"},
      {R"("count": 3000000000)", "/objects/0/components/0/count: the integer 3000000000 is out of range"},
      {R"("rate": "fast")", "/objects/0/components/0/rate: expected a number, got a string"},
      {R"("loop": 1)", "/objects/0/components/0/loop: expected a boolean, got a number"},
      {R"("label": null)", "/objects/0/components/0/label: expected a string, got null"},
      {R"("offset": [1, 2, 3])", "/objects/0/components/0/offset: expected an array of 2 numbers, got an array"},
      {R"("direction": [1, "2", 3])", "/objects/0/components/0/direction/1: expected a number, got a string"},
      {R"("tint": "#12345")",
       R"(/objects/0/components/0/tint: expected a colour ("#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers), got "#12345")"},
      {R"("tint": "#GG0000")",
       R"(/objects/0/components/0/tint: expected a colour ("#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers), got "#GG0000")"},
      {R"("mood": "Sleepy")", "/objects/0/components/0/mood: Mood has no member 'Sleepy' (it has Calm, Eager, Grumpy)"},
      {R"("mood": 7)", "/objects/0/components/0/mood: expected a string, got a number"},
      {R"("weights": [1, true])", "/objects/0/components/0/weights/1: expected a number, got a boolean"},
      {R"("grid": [[1], [2, "x"]])", "/objects/0/components/0/grid/1/1: expected an integer, got a string"},
      {R"("tuning": {"speed": 1, "pace": 2})", "/objects/0/components/0/tuning/pace: Tuning has no field 'pace'"},
      {R"("target": "a")",
       R"(/objects/0/components/0/target: expected an object reference ({"object": "<id>"} or null), got a string)"},
      {R"("target": {"object": "nope"})", "/objects/0/components/0/target/object: there is no object with id 'nope'"},
      {R"("target": {"object": "a", "extra": 1})", "/objects/0/components/0/target/extra: a reference has no key 'extra'"},
      {R"("counter": {"component": "d"})", "/objects/0/components/0/counter/component: the object 'd' has no Counter"},
      {R"("counter": {"component": "a", "type": "Disc"})",
       "/objects/0/components/0/counter/type: the field holds a Counter, and Disc is not one"},
      {R"("anything": {"component": "a", "type": "Nope"})",
       "/objects/0/components/0/anything/type: there is no component type 'Nope'"},
      {R"("spawn": {"template": "Missing"})",
       "/objects/0/components/0/spawn: there is no template 'Missing' (no file assets/templates/Missing.json)"},
      {R"("spawn": {"template": "../up"})", "/objects/0/components/0/spawn: '../up' is not a template name"},
      {R"("settings": {"settings": "Missing"})",
       "/objects/0/components/0/settings: there is no settings asset 'Missing' (no file assets/settings/Missing.json)"},
      {R"("colour": 1)", "/objects/0/components/0/colour: Emitter has no field 'colour'"},
      {R"("onFire": {})", "/objects/0/components/0/onFire: expected an array, got an object"},
  };
  for (const BadValue& row : rows) {
    SCOPED_TRACE(row.field);
    // The Emitter comes first so that its pointer is /objects/0. Objects a (a Counter) and d (a
    // Disc) follow it, giving the reference rows something that exists: {"component": "d"} finds
    // its object and fails only for want of a Counter.
    const std::string text = std::string(R"({"objects": [{"id": "e", "components": [{"type": "Emitter", )") + row.field +
                             R"(}]}, {"id": "a", "components": [{"type": "Counter"}]}, {"id": "d", "components": [{"type": "Disc"}]}]})";
    // Taken anew for each row, as all rows share one scene.
    const std::size_t before = w.world.scene().ObjectCount();
    EXPECT_EQ(ErrorOf(text), row.error);
    EXPECT_EQ(w.world.scene().ObjectCount(), before) << "nothing is built from a bad document";
  }
}

TEST_F(FieldKinds, AbstractTypesCannotBePlacedInFiles) {
  // The object has no id, and the error is still about the type alone.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "Shape2D"}]}]})"),
            "/objects/0/components/0/type: Shape2D cannot be created (it is abstract or has no factory)");
}

// A component type that RegisterTestComponents does not know, so refusals of it below can be put
// down to the name or field being tried.
struct Stray : engine::Component {
  int value = 0;
};
// Not derived from Component, so it goes through RegisterPlain.
struct Loose {
  int type = 0;
};

TEST(ComponentRegistry, RefusesRegistrationsThatWouldMakeFilesAmbiguous) {
  engine::ComponentRegistry registry;
  asset_test::RegisterTestComponents(registry);
  // This refusal and the next must leave Stray unregistered, or the "type" case below would fail
  // for the wrong reason.
  EXPECT_THROW(registry.Register<Stray>("Counter"), std::logic_error) << "a name taken by a component";
  EXPECT_THROW(registry.Register<Stray>("Mood"), std::logic_error) << "a name taken by an enum";
  EXPECT_THROW(registry.Register<Counter>("Counter2"), std::logic_error) << "one type under two names";
  // Here Register succeeds and Field throws, because "type" is the key that names a component's
  // type in a document. Stray stays registered after the throw, which the next line relies on.
  EXPECT_THROW(registry.Register<Stray>("Stray").Field("type", &Stray::value), std::logic_error);
  EXPECT_THROW(registry.Register<Stray>("Stray2"), std::logic_error) << "the type is registered by now";
  // An empty registry frees the names and types used above, so Stray, Disc and Counter can each be
  // registered again and only the later call in the chain is at fault.
  engine::ComponentRegistry fresh;
  EXPECT_THROW(fresh.Register<Stray>("Stray").Field("value", &Stray::value).Field("value", &Stray::value),
               std::logic_error);
  EXPECT_THROW(fresh.Register<Disc>("Disc").Inherits<asset_test::Shape2D>(), std::logic_error)
      << "the base must be registered first";
  // "enabled" is refused as a field name whatever member it would be bound to; here that is
  // Counter's flag.
  EXPECT_THROW(fresh.Register<Counter>("Counter").Field("enabled", &Counter::flag), std::logic_error);
  EXPECT_THROW(fresh.RegisterPlain<Loose>("Loose").Field("type", &Loose::type), std::logic_error);
}

TEST(ComponentRegistry, FindsTypesByNameAndByCppType) {
  engine::ComponentRegistry registry;
  asset_test::RegisterTestComponents(registry);
  const engine::ComponentType* disc = registry.FindComponentType("Disc");
  ASSERT_NE(disc, nullptr);
  // Both lookups must give the same object, not just equal ones, so types can be compared by
  // pointer.
  EXPECT_EQ(registry.ComponentTypeOf<Disc>(), disc);
  EXPECT_TRUE(disc->IsA(*registry.FindComponentType("Shape2D")));
  // IsA runs from derived to base only.
  EXPECT_FALSE(registry.FindComponentType("Shape2D")->IsA(*disc));
  EXPECT_FALSE(registry.FindComponentType("Shape2D")->CanCreate());
  EXPECT_NE(disc->FindOperation("Flip"), nullptr) << "inherited operation";
  // Component and plain types are looked up separately, so a name registered as one is not found
  // as the other.
  EXPECT_EQ(registry.FindComponentType("GameSettings"), nullptr) << "plain types are not components";
  EXPECT_EQ(registry.PlainTypeOf<asset_test::GameSettings>(), registry.FindPlainType("GameSettings"));
}

}  // namespace

/*
 * Checks that numeric ranges declared at registration are enforced on JSON templates: on plain
 * fields, list elements, vector axes, members of a nested record and the arguments of operations.
 * The fixture tests write a template into the world's folder, load it through an asset library and
 * compare the logged errors with exact text. A template that loads is instantiated, so the
 * component's values can be read back from the scene. The registration test uses registries of its
 * own, because there the builder call itself has to throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/AssetTestComponents.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/math/Vector2.h"
#include "platform/registry/ComponentTypeBuilder.h"
#include "platform/registry/PlainTypeBuilder.h"

namespace {

struct Band {
  float low = 0;
  float high = 1;
};

// Fields with ranges of every shape: a number, a list, a vector through a setter that has its
// own complaint (width above height), and a nested record whose members carry ranges.
class Gauge : public engine::Component {
 public:
  int level = 1;
  float speed = 0;
  std::vector<float> marks;
  engine::Vector2 size;
  Band band;
  float tilt = 0;
  void Tilt(float by) { tilt += by; }
  // The value is stored even after the complaint, which lets a test tell a complaining setter from
  // a refused load.
  void SetSize(engine::Vector2 value) {
    if (value.x > value.y) engine::Log::Error("Gauge: the width is above the height");
    size = value;
  }
};

// Range applies to the field, property or operation named just before it, so the order within each
// chain matters. Band's members get their limits in the first statement, which is why "band"
// carries none of its own.
void RegisterGauge(engine::ComponentRegistry& registry) {
  registry.RegisterPlain<Band>("Band").Field("low", &Band::low).Range(-1, 1).Field("high", &Band::high).Range(-1, 1);
  registry.Register<Gauge>("Gauge")
      .Field("level", &Gauge::level)
      .Range(1, 5)
      .Field("speed", &Gauge::speed)
      .Range(-2, 2.5)
      .Field("marks", &Gauge::marks)
      .Range(0, 1)
      .Property("size", &Gauge::SetSize)
      .Range(0, 100)
      .Field("band", &Gauge::band)
      .Operation("Tilt", &Gauge::Tilt)
      .Range(-1, 1);
}

class FieldRange : public ::testing::Test {
 protected:
  FieldRange() { RegisterGauge(w.registry); }
  // The template's error, or "" when it loaded.
  std::string Load(const std::string& fields) {
    // The argument is spliced in right after the type, so non-empty `fields` must begin with a
    // comma, as in `, "level": 0`; an empty string still gives valid JSON.
    w.folder.Write("templates/Gauge.json", R"({"objects": [{"components": [{"type": "Gauge")" + fields + "}]}]}");
    // A library of its own for each call, so a template loaded by an earlier case cannot be handed
    // back for the rewritten file. It ends with this function, while the instantiated object stays
    // in the scene and `loaded` remains usable.
    engine::AssetLibrary library(w.registry, w.folder.Root());
    w.world.log().Clear();
    // A refused template resets `loaded` to null, so an object from an earlier call is never
    // mistaken for a result of this one.
    loaded = library.LoadTemplate("Gauge") ? &library.LoadTemplate("Gauge")->Instantiate(w.world.scene()) : nullptr;
    const auto errors = w.world.log().Errors();
    // Just the first error is returned; the log keeps them all for tests that check the count.
    return errors.empty() ? "" : errors.front();
  }

  asset_test::AssetWorld w;
  engine::GameObject* loaded = nullptr;
};

TEST_F(FieldRange, ANumberOutsideItsFieldsRangeIsOneErrorAtItsPointer) {
  const std::string at = "assets/templates/Gauge.json: /objects/0/components/0/";
  // List elements and vector axes add their index to the pointer: marks/2 is the third mark and
  // size/1 the height. The last row has the wrong type, which is reported as such, without mention
  // of the range.
  const struct {
    const char* fields;
    std::string error;
  } cases[] = {
      {R"(, "level": 0)", at + "level: expected a number from 1 to 5, got 0"},
      {R"(, "level": 6)", at + "level: expected a number from 1 to 5, got 6"},
      {R"(, "speed": -2.01)", at + "speed: expected a number from -2 to 2.5, got -2.01"},
      {R"(, "speed": 1e308)", at + "speed: expected a number from -2 to 2.5, got 1e+308"},
      {R"(, "marks": [0, 0.5, 1.5])", at + "marks/2: expected a number from 0 to 1, got 1.5"},
      {R"(, "size": [1, -3])", at + "size/1: expected a number from 0 to 100, got -3"},
      {R"(, "band": {"low": -0.5, "high": 2})", at + "band/high: expected a number from -1 to 1, got 2"},
      {R"(, "level": "three")", at + "level: expected an integer, got a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_EQ(Load(c.fields), c.error);
    EXPECT_EQ(loaded, nullptr);
    // This also shows that the range is checked before the setter runs: [1, -3] is wider than
    // high, so SetSize would have logged a second error.
    EXPECT_EQ(w.world.log().Errors().size(), 1u);
  }
}

TEST_F(FieldRange, TheBoundsThemselvesAreAccepted) {
  // Both ends of a range belong to it. The size [0, 100] touches both of its bounds and keeps the
  // width below the height, so SetSize stays silent too.
  ASSERT_EQ(Load(R"(, "level": 5, "speed": -2, "marks": [0, 1], "size": [0, 100], "band": {"low": -1, "high": 1})"), "");
  ASSERT_NE(loaded, nullptr);
  const Gauge& gauge = *loaded->GetComponent<Gauge>();
  EXPECT_EQ(gauge.level, 5);
  EXPECT_FLOAT_EQ(gauge.speed, -2);
  EXPECT_EQ(gauge.marks, (std::vector<float>{0, 1}));
  EXPECT_FLOAT_EQ(gauge.band.low, -1);
}

TEST_F(FieldRange, ASettersComplaintAboutAFileValueNamesTheFileAndPointer) {
  // 5 and 1 both lie within 0 to 100, so the value reaches SetSize, which complains because 5 > 1.
  // The place in the file is appended to the setter's own text.
  EXPECT_EQ(Load(R"(, "size": [5, 1])"),
            "Gauge: the width is above the height (from assets/templates/Gauge.json: /objects/0/components/0/size)");
  ASSERT_NE(loaded, nullptr) << "a complaint, not a refusal: the value is in range";
  // The complaint from the load is still in the log, and the comparison below is with the whole
  // list.
  w.world.log().Clear();
  loaded->GetComponent<Gauge>()->SetSize({5, 1});
  EXPECT_EQ(w.world.log().Errors(), std::vector<std::string>{"Gauge: the width is above the height"})
      << "a value from code has no file to name";
}

TEST_F(FieldRange, AListenerEntrysConstantIsHeldToItsOperationsRange) {
  // Builds one object "g" with a Gauge as component 0 and an Emitter as component 1 that calls
  // Tilt on that same object. The argument is pasted in as raw JSON, so "1.5" becomes a number.
  const auto entry = [](const char* argument) {
    return std::string(R"({"objects": [{"id": "g", "components": [{"type": "Gauge"}, {"type": "Emitter", "onFire": [)"
                       R"({"target": "g", "component": "Gauge", "operation": "Tilt", "argument": )") +
           argument + "}]}]}]}";
  };
  w.folder.Write("templates/Tilted.json", entry("1.5"));
  EXPECT_EQ(w.library.LoadTemplate("Tilted"), nullptr);
  EXPECT_EQ(w.world.log().Errors(),
            std::vector<std::string>{"assets/templates/Tilted.json: /objects/0/components/1/onFire/0/argument: expected a "
                                     "number from -1 to 1, got 1.5"});
  // The same library loads the same name again, so the refusal above must not be remembered once
  // the file has changed.
  w.folder.Write("templates/Tilted.json", entry("-1"));
  const engine::Template* tilted = w.library.LoadTemplate("Tilted");
  ASSERT_NE(tilted, nullptr);
  engine::GameObject& object = tilted->Instantiate(w.world.scene());
  object.GetComponent<asset_test::Emitter>()->onFire.Invoke();
  EXPECT_FLOAT_EQ(object.GetComponent<Gauge>()->tilt, -1);
}

TEST(FieldRangeRegistration, ARangeNeedsAFieldBeforeItAndMinNotAboveMax) {
  // Each case has its own registry, so a registration cut short by an exception cannot influence
  // the next one. These are mistakes in code, hence a logic_error at registration and not a logged
  // load error.
  engine::ComponentRegistry registry;
  EXPECT_THROW(registry.Register<Gauge>("Gauge").Range(0, 1), std::logic_error);
  engine::ComponentRegistry other;
  EXPECT_THROW(other.Register<Gauge>("Gauge").Field("speed", &Gauge::speed).Range(2, 1), std::logic_error);
  engine::ComponentRegistry plain;
  EXPECT_THROW(plain.RegisterPlain<Band>("Band").Range(0, 1), std::logic_error);
}

}  // namespace

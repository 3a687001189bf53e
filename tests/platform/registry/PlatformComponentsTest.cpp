/*
 * Checks that the platform's own components can be described in a scene file: that their fields,
 * listener entries and error messages work through the real registration. The fixture registers
 * them once per test, and the tests build JSON into a scene and read the components back through
 * their getters. Bad values are expected as a LoadError whose text holds the pointer and, for an
 * enum, the permitted names.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/assets/ObjectTreeReader.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/World.h"

using engine::GameObject;

namespace {

class PlatformComponents : public ::testing::Test {
 protected:
  // Has to run before any Build, because the reader finds component types by name in this
  // registry.
  PlatformComponents() { engine::RegisterPlatformComponents(registry); }
  void Build(std::string_view text) {
    // No asset library is passed, so the texts in these tests must not refer to templates or
    // settings.
    engine::ObjectTreeReader(registry, nullptr)
        .Read(engine::ParseJsonText(text), engine::ObjectTreeReader::Shape::Scene)
        ->Build(world.scene());
  }
  std::string ErrorOf(std::string_view text) {
    try {
      Build(text);
    } catch (const engine::LoadError& error) {
      return error.what();
    }
    return "(no error)";
  }

  // Declared before the world, so it is destroyed after the world and the objects in it.
  engine::ComponentRegistry registry;
  testing_support::World world;
};

TEST_F(PlatformComponents, PhysicsAndDisplayFieldsReachTheComponents) {
  // Colours appear in two forms here, as "#FF0000" and as a list of three numbers. The circle
  // collider sits on a child of Ball while the body is on Ball itself, so the link between them
  // has to be found up the tree.
  Build(R"({"objects": [
    {"name": "Ball", "position": [0, 3], "components": [
       {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0.5, "bodyType": "Dynamic"},
       {"type": "SpriteRenderer", "color": "#FF0000", "shape": "RoundedRectangle", "size": [0.4, 0.4], "sortingOrder": 5}],
     "children": [{"name": "Collider", "tag": "Ball", "components": [
       {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true, "offset": [0, 0.1],
        "material": {"bounciness": 0.6, "friction": 0.1}}]}]},
    {"name": "Wall", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [2, 1]], "edgeRadius": 0.05}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "maxParticles": 50, "looping": false,
       "startLifetime": {"min": 0.5, "max": 1}, "startColor": [1, 1, 0],
       "colorOverLifetime": {"colorKeys": [{"color": "#FFFFFF", "time": 0}, {"color": "#FF0000", "time": 1}],
                             "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
       "simulationSpace": "World"}]}
  ]})");
  GameObject* ball = world.scene().FindObject("Ball");
  // Stops the test here, since the lines below dereference the pointer.
  ASSERT_NE(ball, nullptr);
  const auto& body = *ball->GetComponent<engine::Rigidbody2D>();
  EXPECT_FLOAT_EQ(body.Mass(), 2);
  EXPECT_FLOAT_EQ(body.GravityScale(), 0.5f);
  const auto& sprite = *ball->GetComponent<engine::SpriteRenderer>();
  // The text gives no alpha, which then counts as 1.
  EXPECT_EQ(sprite.GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(sprite.Shape(), engine::SpriteShape::RoundedRectangle);
  EXPECT_EQ(sprite.Size(), engine::Vector2(0.4f, 0.4f));
  EXPECT_EQ(sprite.SortingOrder(), 5);

  // FindObject also reaches children: Collider is nested inside Ball.
  const auto& circle = *world.scene().FindObject("Collider")->GetComponent<engine::CircleCollider2D>();
  EXPECT_FLOAT_EQ(circle.Radius(), 0.2f);
  EXPECT_TRUE(circle.IsTrigger()) << "Collider2D's field, inherited";
  EXPECT_EQ(circle.Offset(), engine::Vector2(0, 0.1f));
  // The order in the braces is bounciness, then friction, although the file names its members and
  // could list them either way.
  EXPECT_EQ(circle.Material(), (engine::PhysicsMaterial2D{0.6f, 0.1f}));
  EXPECT_EQ(circle.AttachedRigidbody(), &body) << "the collider found its body once the batch closed";

  const auto& wall = *world.scene().FindObject("Wall")->GetComponent<engine::EdgeCollider2D>();
  EXPECT_EQ(wall.Points().size(), 3u);
  EXPECT_FLOAT_EQ(wall.EdgeRadius(), 0.05f);

  const auto& sparks = *world.scene().FindObject("Sparks")->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(sparks.MaxParticles(), 50);
  EXPECT_FALSE(sparks.Looping());
  EXPECT_FLOAT_EQ(sparks.StartLifetime().min, 0.5f);
  EXPECT_FLOAT_EQ(sparks.StartLifetime().max, 1);
  // The gradient is optional and is dereferenced next, so its absence has to end the test.
  ASSERT_TRUE(sparks.ColorOverLifetime());
  // Colour and alpha have separate keys: at time 1 the last colour key gives red and the last
  // alpha key gives 0, together (1, 0, 0, 0).
  EXPECT_EQ(sparks.ColorOverLifetime()->Evaluate(1), engine::Color(1, 0, 0, 0));
  EXPECT_EQ(sparks.GetSimulationSpace(), engine::ParticleSystem::SimulationSpace::World);
}

TEST_F(PlatformComponents, AButtonsClickListCallsOperationsByName) {
  // The start values differ from the arguments, so the effects can be told apart from them: the
  // bar begins at a fill of 1 and ends at 0.25. SetAlpha is addressed through Graphic although the
  // object holds an Image, as entries may name a base type.
  Build(R"({"objects": [
    {"id": "bar", "components": [{"type": "Image", "fillAmount": 1, "imageType": "Filled"}]},
    {"id": "sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"id": "button", "components": [{"type": "Image"}, {"type": "Button",
      "targetGraphic": {"component": "button"},
      "onClick": [{"target": "bar", "component": "Image", "operation": "SetFillAmount", "argument": 0.25},
                  {"target": "sparks", "component": "ParticleSystem", "operation": "Emit", "argument": 3},
                  {"target": "bar", "component": "Graphic", "operation": "SetAlpha", "argument": 0.5}]}]}
  ]})");
  GameObject* button = world.scene().FindObject("button");
  auto& clickable = *button->GetComponent<engine::Button>();
  // The file names just the object "button", which also holds a Button; the type of the reference
  // decides which of its components is taken.
  EXPECT_EQ(clickable.TargetGraphic(), button->GetComponent<engine::Image>()) << "a Ref<Graphic> takes an Image";
  // The list has run by the time Click returns, so its effects can be read straight away. If the
  // click is not accepted, the checks below would mean nothing.
  ASSERT_TRUE(clickable.Click());
  const auto& bar = *world.scene().FindObject("bar")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar.Alpha(), 0.5f);
  // playOnAwake is off, so the three particles come from the Emit entry and not from the system's
  // own emission.
  EXPECT_EQ(world.scene().FindObject("sparks")->GetComponent<engine::ParticleSystem>()->ParticleCount(), 3u);
}

TEST_F(PlatformComponents, BadValuesForPlatformFieldsAreRefused) {
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]}]})"),
            "/objects/0/components/0/bodyType: BodyType2D has no member 'Floaty' (it has Dynamic, Kinematic, Static)");
  // The fault is four levels below the component, and the pointer follows it into the first colour
  // key. A time of 1.5 lies past the end of the gradient, which runs from 0 to 1.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "ParticleSystem",
              "colorOverLifetime": {"colorKeys": [{"color": "#FFFFFF", "time": 1.5}]}}]}]})"),
            "/objects/0/components/0/colorOverLifetime/colorKeys/0/time: a key's time is from 0 to 1, got 1.5");
  // The material is a nested record, and unknown names are refused inside it just as they are on a
  // component.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "CircleCollider2D", "material": {"bounce": 1}}]}]})"),
            "/objects/0/components/0/material/bounce: PhysicsMaterial2D has no field 'bounce'");
  // Collider2D is registered, as its fields are inherited by the circle above, but it cannot stand
  // on its own in a file; hence a message of its own instead of one about an unknown type.
  EXPECT_EQ(ErrorOf(R"({"objects": [{"components": [{"type": "Collider2D"}]}]})"),
            "/objects/0/components/0/type: Collider2D cannot be created (it is abstract or has no factory)");
}

}  // namespace

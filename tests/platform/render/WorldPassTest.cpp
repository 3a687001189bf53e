#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"

using engine::Color;
using engine::Vector3;

namespace {

// What the world pass draws is read from the components and transforms each frame: a change
// made between two frames shows in the second exactly as in a scene built that way from the
// start. Each case starts from a note (a turned rounded rectangle) under a ball, both by a
// holder object that is moved and scaled, changes one thing after a first frame, and compares
// the next frame with a fresh scene in the state the change leads to.
struct Layout {
  Vector3 notePlace{0, 0, 0};
  float noteTurn = 20;  // degrees
  Vector3 noteScale{1, 1, 1};
  Color noteColour{1, 0.2f, 0.2f, 1};
  int noteOrder = 1;
  bool noteUnderHolder = false;  // a child of the holder (its place then local)
  bool noteShown = true;
  Vector3 holderPlace{-1.5f, 1, 0};
  Color ballColour{0.2f, 0.3f, 1, 1};
};

struct Built {
  engine::SpriteRenderer* note = nullptr;
  engine::MeshRenderer* ball = nullptr;
  engine::GameObject* holder = nullptr;
};

class WorldPassChanges : public render_testing::RenderFixture {
 protected:
  Built Build(const Layout& layout) {
    Built built;
    built.holder = &CreateAt("holder", layout.holderPlace);
    built.holder->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& ball = CreateAt("ball", {0.3f, 0.1f, 0});
    built.ball = ball.AddComponent<engine::MeshRenderer>();
    built.ball->SetMesh(engine::MeshKind::Sphere);
    built.ball->SetSize({0.8f, 0.8f, 0.8f});
    built.ball->SetSortingOrder(2);
    built.ball->material().SetMainColor(layout.ballColour);
    if (!layout.noteShown) return built;
    auto& note = world.Create("note", layout.noteUnderHolder ? built.holder : nullptr);
    note.transform().SetLocalPosition(layout.notePlace);
    note.transform().SetLocalEulerAngles({0, 0, layout.noteTurn});
    note.transform().SetLocalScale(layout.noteScale);
    built.note = note.AddComponent<engine::SpriteRenderer>();
    built.note->SetShape(engine::SpriteShape::RoundedRectangle);
    built.note->SetCornerRadius(0.2f);
    built.note->SetSize({1, 0.5f});
    built.note->SetColor(layout.noteColour);
    built.note->SetSortingOrder(layout.noteOrder);
    return built;
  }
  std::vector<std::uint32_t> Picture() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) {
        const Color c = Pixel(x, y);
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
        pixels.push_back(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
      }
    return pixels;
  }
  // Everything Build made, the camera aside; a note only marked for destruction goes at the flush.
  void DestroyAll(const Built& built) {
    if (built.note && !built.note->gameObject().IsMarkedForDestroy())
      engine::DestroyImmediate(&built.note->gameObject());
    world.scene().FlushDestroyed();
    engine::DestroyImmediate(built.holder);
    engine::DestroyImmediate(&built.ball->gameObject());
  }
};

struct ChangeCase {
  std::string what;
  Layout start;
  std::function<void(Built&, engine::Scene&)> change;
  Layout expected;
};

std::vector<ChangeCase> Cases() {
  const Layout start;
  auto with = [&start](auto edit) {
    Layout layout = start;
    edit(layout);
    return layout;
  };
  Layout underHolder = with([](Layout& l) { l.noteUnderHolder = true; });
  return {
      {"moved", start, [](Built& b, engine::Scene&) { b.note->transform().SetPosition({0.5f, -0.4f, 0}); },
       with([](Layout& l) { l.notePlace = {0.5f, -0.4f, 0}; })},
      {"turned", start, [](Built& b, engine::Scene&) { b.note->transform().SetLocalEulerAngles({0, 0, 75}); },
       with([](Layout& l) { l.noteTurn = 75; })},
      {"scaled", start, [](Built& b, engine::Scene&) { b.note->transform().SetLocalScale({2, 0.5f, 1}); },
       with([](Layout& l) { l.noteScale = {2, 0.5f, 1}; })},
      {"sprite recoloured", start, [](Built& b, engine::Scene&) { b.note->SetColor({0.1f, 0.9f, 0.2f, 0.6f}); },
       with([](Layout& l) { l.noteColour = {0.1f, 0.9f, 0.2f, 0.6f}; })},
      {"ball recoloured", start, [](Built& b, engine::Scene&) { b.ball->material().SetMainColor({1, 0.9f, 0.1f, 1}); },
       with([](Layout& l) { l.ballColour = {1, 0.9f, 0.1f, 1}; })},
      {"put over the ball", start, [](Built& b, engine::Scene&) { b.note->SetSortingOrder(3); },
       with([](Layout& l) { l.noteOrder = 3; })},
      {"disabled", start, [](Built& b, engine::Scene&) { b.note->SetEnabled(false); },
       with([](Layout& l) { l.noteShown = false; })},
      {"object made inactive", start, [](Built& b, engine::Scene&) { b.note->gameObject().SetActive(false); },
       with([](Layout& l) { l.noteShown = false; })},
      {"destroyed, not yet flushed", start, [](Built& b, engine::Scene& s) { s.Destroy(b.note->gameObject()); },
       with([](Layout& l) { l.noteShown = false; })},
      {"put under the holder", start,
       [](Built& b, engine::Scene&) { b.note->transform().SetParent(&b.holder->transform(), false); }, underHolder},
      {"its parent moved", underHolder,
       [](Built& b, engine::Scene&) { b.holder->transform().SetPosition({1, -2, 0}); },
       with([](Layout& l) {
         l.noteUnderHolder = true;
         l.holderPlace = {1, -2, 0};
       })},
  };
}

TEST_F(WorldPassChanges, AChangeBetweenFramesDrawsAsTheSceneBuiltThatWay) {
  AddCamera();
  for (const ChangeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    Built changed = Build(c.start);
    Render();
    const auto before = Picture();
    c.change(changed, world.scene());
    Render();
    const auto after = Picture();
    EXPECT_NE(after, before) << "the change shows";
    DestroyAll(changed);
    const Built fresh = Build(c.expected);
    Render();
    EXPECT_EQ(Picture(), after) << "the changed scene draws as one built in its new state";
    DestroyAll(fresh);
  }
}

}  // namespace

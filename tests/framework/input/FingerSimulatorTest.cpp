#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/input/FingerSimulator.h"
#include "platform/core/Transform.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/VectorExpect.h"
#include "support/World.h"

using Core::Input::FingerSimulator;
using engine::Key;
using engine::Vector2;
using engine::Vector3;
using testing_support::World;

namespace {

using testing_support::ExpectNear;

constexpr float kFrame = 1.0f / 60;

// A finger picture on a portrait canvas (1080 x 1920 units on the 540 x 960 screen: two canvas
// units a pixel), its pivot at the screen's centre, under a parent that is itself scaled.
struct FingerWorld {
  FingerWorld() {
    engine::Screen::Reset();
    engine::GameObject& canvas = world.Create("canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    engine::GameObject& holder = world.Create("holder", &canvas);
    holder.AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    holder.transform().SetLocalScale({1, 2, 1});  // moves in y count double on screen
    engine::GameObject& picture = world.Create("finger", &holder);
    auto* rect = picture.AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({100, 100});
    picture.transform().SetLocalScale({2, 2, 1});
    picture.transform().SetLocalPosition({0, 0, 5});
    finger = picture.AddComponent<FingerSimulator>();
  }
  ~FingerWorld() { engine::Screen::Reset(); }
  // Feeds key changes, then runs one frame.
  void Frame(const std::vector<std::pair<Key, bool>>& keys = {}) {
    for (auto [key, down] : keys) world.engine().keyboard().SetKey(key, down);
    world.Step();
  }
  Vector3 Scale() const { return finger->transform().LocalScale(); }

  World world;
  FingerSimulator* finger = nullptr;
};

// While the follow key is held, each frame closes frame time x speed of the gap to the pointer
// (all of it once that reaches 1), whatever the canvas and parent scales.
TEST(FingerSimulatorTest, HeldFollowKeyClosesAFractionOfTheGapToThePointerEachFrame) {
  struct Case {
    const char* name;
    float speed;
    int heldFrames;
    int freeFrames;  // frames after the key is let go
    Vector2 expected;
  };
  const Vector2 start{270, 480};
  const Vector2 pointer{390, 240};
  const float t = kFrame * 10;
  const std::vector<Case> cases = {
      {"one frame at the default speed", 10, 1, 0, start + (pointer - start) * t},
      {"two frames", 10, 2, 0, start + (pointer - start) * (1 - (1 - t) * (1 - t))},
      {"no move once the key is up", 10, 1, 5, start + (pointer - start) * t},
      {"a speed past one frame's worth arrives at once", 1000, 1, 0, pointer},
      {"speed 0 stays", 0, 3, 0, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FingerWorld w;
    w.finger->FollowSpeed = c.speed;
    w.Frame();
    ASSERT_NEAR(w.finger->ScreenPosition().x, start.x, 1e-3f);
    ASSERT_NEAR(w.finger->ScreenPosition().y, start.y, 1e-3f);
    w.world.engine().mouse().SetPosition(pointer);
    w.Frame({{Key::LeftShift, true}});
    for (int i = 1; i < c.heldFrames; ++i) w.Frame();
    w.Frame({{Key::LeftShift, false}});
    for (int i = 0; i < c.freeFrames; ++i) w.Frame();
    EXPECT_NEAR(w.finger->ScreenPosition().x, c.expected.x, 1e-2f);
    EXPECT_NEAR(w.finger->ScreenPosition().y, c.expected.y, 1e-2f);
    if (c.speed > 0) {
      EXPECT_EQ(w.finger->transform().LocalPosition().z, 0) << "z is set to 0";
    }
  }
}

// The scale key shrinks the picture to ActiveScale while held and brings back the scale it had
// at start when let go, each over ScaleDuration; a change of mind mid-way starts from where the
// picture is.
TEST(FingerSimulatorTest, TheScaleKeyShrinksThePictureWhileHeldAndRestoresItsOwnScale) {
  const Vector3 original{2, 2, 1};
  const Vector3 pressed{0.5f, 0.5f, 0.5f};
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<Key, bool>>> frames;  // key changes fed before each frame
    bool scaled;
    Vector3 scale;
  };
  const std::vector<Case> cases = {
      {"held", {{{Key::LeftCtrl, true}}, {}, {}, {}, {}, {}, {}, {}}, true, pressed},
      {"held, then let go",
       {{{Key::LeftCtrl, true}}, {}, {}, {}, {}, {}, {}, {}, {{Key::LeftCtrl, false}}, {}, {}, {}, {}, {}, {}, {}},
       false, original},
      {"let go half-way, back from there", {{{Key::LeftCtrl, true}}, {}, {}, {{Key::LeftCtrl, false}}, {}, {}, {}, {}, {}, {}, {}},
       false, original},
      {"other keys do nothing", {{{Key::LeftShift, true}}, {{Key::A, true}}, {}, {}, {}, {}, {}, {}}, false, original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FingerWorld w;
    w.Frame();
    EXPECT_EQ(w.finger->OriginalScale(), original);
    for (const auto& keys : c.frames) w.Frame(keys);
    EXPECT_EQ(w.finger->FingerScaled(), c.scaled);
    ExpectNear(w.Scale(), c.scale, "at the end");
    EXPECT_EQ(w.world.engine().tweens().LiveCount(), 0u) << "the tween is over";
  }

  FingerWorld w;
  w.Frame();
  w.Frame({{Key::LeftCtrl, true}});
  w.Frame();
  w.Frame();
  const Vector3 midway = w.Scale();
  EXPECT_LT(midway.x, original.x);
  EXPECT_GT(midway.x, pressed.x);
  w.Frame({{Key::LeftCtrl, false}});
  EXPECT_EQ(w.world.engine().tweens().LiveCount(), 1u) << "the shrinking tween was killed, one tween runs";
  w.Frame();
  EXPECT_GT(w.Scale().x, midway.x) << "it turns back from where it was, not from the pressed size";
  EXPECT_LT(w.Scale().x, original.x);
}

}  // namespace

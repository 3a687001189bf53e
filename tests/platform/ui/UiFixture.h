#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"

namespace ui_testing {

// A world with one portrait canvas (1080 x 1920 reference, matching width) on the default
// 540 x 960 screen, so one canvas unit is half a pixel. The screen size is put back afterwards.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::Screen::Reset();
    canvas = world.Create("canvas").AddComponent<engine::Canvas>();
  }
  ~UiFixture() override { engine::Screen::Reset(); }

  // A UI object under `parent` (the canvas by default) with a rectangle pinned at its
  // bottom-left corner: `min` and `size` in canvas units.
  engine::RectTransform& Place(const std::string& name, engine::Vector2 min, engine::Vector2 size,
                               engine::GameObject* parent = nullptr) {
    auto& object = world.Create(name, parent ? parent : &canvas->gameObject());
    auto& rect = *object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(min);
    rect.SetSizeDelta(size);
    return rect;
  }
  engine::Image& PlaceImage(const std::string& name, engine::Vector2 min, engine::Vector2 size,
                            engine::GameObject* parent = nullptr) {
    return *Place(name, min, size, parent).gameObject().AddComponent<engine::Image>();
  }

  testing_support::World world;
  engine::Canvas* canvas = nullptr;
};

inline void ExpectRectNear(engine::Rect actual, engine::Rect expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace ui_testing

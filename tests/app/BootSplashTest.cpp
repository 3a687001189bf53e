// The shipped boot scene as a player sees it for its first seconds: drawn offscreen by the
// window's renderer and sampled where the scene puts its title, its ball and its version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/BuildVersionText.h"
#include "app/MainSceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

using engine::Color;
using engine::Vector3;

// Opens its own session on the boot scene. Frames run undrawn except through DrawFrame, which
// paints one into target_; PixelsNear then reads that picture, so it shows the last drawn frame
// and not later ones.
class BootSplashTest : public scene_testing::MainScene {
 protected:
  void SetUp() override {
    session_ = std::make_unique<GameSession>(GameSession::Options{Assets(), DataFolder(), 7});
    std::string error;
    ASSERT_TRUE(session_->Open(error)) << error;
  }
  // Members are destroyed in reverse order, so target_ would go before session_; the reset closes
  // the session while the target still exists.
  void TearDown() override { session_.reset(); }
  void DrawFrame() {
    engine::SceneRenderer renderer(target_.renderer());
    session_->engine().SetRenderer(&renderer);
    session_->Frame();
    // The renderer is a local object, so the engine must let go of it before this returns, or the
    // next undrawn frame would use a dangling pointer. A call also advances the game by one frame.
    session_->engine().SetRenderer(nullptr);
  }
  engine::GameObject& Object(const char* name) {
    engine::GameObject* object = session_->engine().scene().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  // Pixels within `half` of the world point's screen position that are near `colour`.
  int PixelsNear(Vector3 world, int half, Color colour) const {
    const Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        // A point near the border is clamped to it, so samples beyond the edge read the edge pixel
        // again and can count it more than once.
        const int x = std::clamp(static_cast<int>(std::lround(s.x)) + dx, 0, target_.Width() - 1);
        const int y = std::clamp(static_cast<int>(std::lround(s.y)) + dy, 0, target_.Height() - 1);
        // Screen points measure y from the bottom while the target's rows run from the top, hence
        // the flip: y = 0 reads row Height() - 1.
        const Color c = target_.PixelAt(x, target_.Height() - 1 - y);
        // Adds 1 when red, green and blue are each within 0.15 of the wanted colour; alpha is
        // ignored. The most a call can return is (2 * half + 1) squared, so 169 for a half of 6.
        n += std::abs(c.r - colour.r) < 0.15f && std::abs(c.g - colour.g) < 0.15f && std::abs(c.b - colour.b) < 0.15f;
      }
    return n;
  }

  std::unique_ptr<GameSession> session_;
  engine::OffscreenTarget target_{engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight};
};

TEST_F(BootSplashTest, ItShowsTheNameAMovingBallAndTheVersionUntilTheMainSceneOpens) {
  ASSERT_TRUE(target_.IsValid());
  DrawFrame();
  engine::TextMesh* title = Object("Splash Title").GetComponent<engine::TextMesh>();
  engine::TextMesh* version = Object("Splash Version").GetComponent<engine::TextMesh>();
  engine::GameObject& ball = Object("Splash Ball");
  ASSERT_TRUE(title && version);
  EXPECT_EQ(title->GetText(), "Pegfall");
  EXPECT_EQ(version->GetText(), "version " + BuildVersionText::Version());
  // Letters fill only part of the 81 by 81 square sampled, so the threshold is far below its 6561
  // pixels.
  EXPECT_GT(PixelsNear(title->transform().Position(), 40, title->GetColor()), 100) << "the title is drawn";
  EXPECT_GT(PixelsNear(version->transform().Position(), 30, version->GetColor()), 10) << "the version is drawn";

  const Vector3 before = ball.transform().Position();
  session_->RunFrames(30);
  DrawFrame();
  // Read after the draw, which itself moves the game on a frame, so the position matches the
  // picture sampled below.
  const Vector3 after = ball.transform().Position();
  EXPECT_GT(std::abs(after.x - before.x), 0.2f) << "the ball moves";
  const Color ballColour = ball.GetComponent<engine::SpriteRenderer>()->GetColor();
  EXPECT_GT(PixelsNear(after, 6, ballColour), 40) << "the ball is drawn where it is";

  EXPECT_FALSE(session_->InMainScene()) << "the splash stays for its minimum";
  while (!session_->InMainScene() && engine::Time::Clock() < 5) session_->Frame();
  // The loop above also stops once the clock reaches 5 s, so a main scene that never opens fails
  // here instead of hanging the test.
  EXPECT_TRUE(session_->InMainScene());
  std::string error;
  EXPECT_TRUE(session_->CheckMainScene(error)) << error;
}

}  // namespace

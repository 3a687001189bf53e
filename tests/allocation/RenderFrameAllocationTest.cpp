// Watches the global operator new of this program (which is why it is a program of its own) to
// count what the renderer asks for while it draws: once its caches are warm, a frame of moving
// balls, turning notes, a changing counter and a pulsing label must allocate nothing in our code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/WatchedNew.h"

namespace {

class RenderFrameAllocation : public render_testing::RenderFixture {
 protected:
  void Build() {
    AddCamera();
    const engine::Color colours[] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.3f, 1}, {0.3f, 0.5f, 1, 1}};
    for (int i = 0; i < 300; ++i) {
      auto& ball = *CreateAt("ball", {0, 0, 0}).AddComponent<engine::MeshRenderer>();
      ball.SetMesh(engine::MeshKind::Sphere);
      ball.SetSize({0.24f, 0.24f, 0.24f});
      ball.material().SetMainColor(colours[i % 3]);
      balls.push_back(&ball.transform());
      auto& note = *CreateAt("note", {0, 0, 0}).AddComponent<engine::SpriteRenderer>();
      note.SetShape(engine::SpriteShape::RoundedRectangle);
      note.SetCornerRadius(0.1f);
      note.SetSize({0.42f, 0.22f});
      note.SetColor({0.18f, 0.55f, 0.24f, 1});
      note.SetSortingOrder(20);
      notes.push_back(&note.transform());
    }
    counter = CreateAt("counter", {0, 3, 0}).AddComponent<engine::TextMesh>();
    counter->SetFontSize(10);
    counter->SetCharacterSize(0.05f);
    pulse = CreateAt("pulse", {0, -3, 0}).AddComponent<engine::TextMesh>();
    pulse->SetText("BONUS");
    pulse->SetFontSize(10);
    pulse->SetCharacterSize(0.05f);
  }
  // Frame `f` of the play: everything moved, the counter showing a new value every frame and
  // the label swelling and shrinking through a dozen sizes, and once in a while (rarer than
  // unused sizes are closed) to a size of its own.
  void Frame(int f) {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const float t = static_cast<float>(f) * 0.02f + static_cast<float>(i) * 0.1f;
      balls[i]->SetPosition({2.5f * std::sin(t), 4 * std::cos(t * 0.7f), 0});
      notes[i]->SetPosition({2 * std::cos(t), 3 * std::sin(t * 1.3f), 0});
      notes[i]->SetRotation(engine::Quaternion::Euler(0, 0, static_cast<float>(f * 3 + static_cast<int>(i))));
    }
    text.assign("$ ");
    text.append(std::to_string(1000000 + f * 37));
    counter->SetText(text);
    const float swell = f % 250 == 0 ? 2.0f : 1 + 0.05f * static_cast<float>(f % 12);
    pulse->transform().SetLocalScale({swell, swell, swell});
  }

  std::vector<engine::Transform*> balls, notes;
  engine::TextMesh* counter = nullptr;
  engine::TextMesh* pulse = nullptr;
  std::string text = std::string(32, ' ');
};

TEST_F(RenderFrameAllocation, AWarmFrameAllocatesNothingOfOurs) {
  Build();
  // Past the first sweeps of unused texts and font sizes, so dropping and reusing has begun.
  constexpr int kWarmFrames = 400, kWatchedFrames = 300;
  for (int f = 0; f < kWarmFrames; ++f) {
    Frame(f);
    Render();
  }
  long drawnFrames = 0;
  for (int f = kWarmFrames; f < kWarmFrames + kWatchedFrames; ++f) {
    Frame(f);
    watched_new::watching = true;
    Render();
    watched_new::watching = false;
    drawnFrames += renderer.LastStats().items > 600 ? 1 : 0;
  }
  EXPECT_EQ(drawnFrames, kWatchedFrames) << "every frame drew the balls, notes and texts";
  EXPECT_EQ(watched_new::requests, 0) << "allocations in " << kWatchedFrames << " warm frames";
}

}  // namespace

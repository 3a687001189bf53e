/*
 * Drives a countdown and a fading loading screen with a fixed frame delta, so the text or alpha
 * after a given number of steps can be worked out in advance. The countdown tests record the text
 * after each frame and the frame in which the finish list fires. The loading screen tests mostly
 * share ScreenWorld, which builds the graphics first and the screen last, and they watch the
 * alphas together with the number of live tweens. Fades advance with the world's steps, though
 * starting one can write an alpha at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/CountDownUI.h"
#include "framework/ui/LoadingScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"
#include "support/World.h"

using Core::UI::CountDownUI;
using Core::UI::LoadingScreen;
using testing_support::World;

namespace {

TEST(CountDownUITest, ShowsTheCeilingOfTheSecondsLeftAndFiresOnceInTheFrameItEnds) {
  struct Case {
    const char* name;
    int duration;
    float delta;
    std::vector<std::string> shown;  // the text after each frame
    int firesInFrame;                // 0: never
  };
  // The remaining time drops by delta before the text is written: 3 with 0.5 leaves 2.5, shown as
  // 3, then 2, shown as 2, and reaches 0 in frame 6. With 1 and 0.3, frame 4 would leave -0.2,
  // which is shown as 0.
  const std::vector<Case> cases = {
      {"lands exactly on 0", 3, 0.5f, {"3", "2", "2", "1", "1", "0", "0", "0"}, 6},
      {"passes 0 and is clamped", 1, 0.3f, {"1", "1", "1", "0", "0"}, 4},
      {"one frame longer than the count", 1, 2.f, {"0", "0"}, 1},
      {"duration 0 never runs", 0, 0.5f, {"authored", "authored"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.engine().SetHeadlessFrameDelta(c.delta);
    engine::GameObject& object = world.Create("countdown");
    auto* text = object.AddComponent<engine::Text>();
    text->SetText("authored");
    auto* countdown = object.AddComponent<CountDownUI>();
    countdown->duration = c.duration;
    std::vector<int> fired;
    std::vector<std::string> textWhenFired;
    int frame = 0;
    countdown->onCountDownFinished.AddListener([&] {
      fired.push_back(frame);
      textWhenFired.push_back(text->GetText());
    });
    std::vector<std::string> shown;
    // Counts with the outer variable, which the listener captured by reference, so fired holds the
    // number of the frame being stepped.
    for (frame = 1; frame <= static_cast<int>(c.shown.size()); ++frame) {
      world.Step();
      shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown, c.shown);
    if (c.firesInFrame == 0) {
      EXPECT_TRUE(fired.empty());
    } else {
      EXPECT_EQ(fired, std::vector<int>{c.firesInFrame});
      ASSERT_EQ(textWhenFired.size(), 1u);
      EXPECT_NE(textWhenFired[0], "0") << "the list fires before the 0 is written";
    }
    // The test adds no TextController, so the one found came with CountDownUI.
    EXPECT_EQ(object.GetComponents<Core::UI::TextController>().size(), 1u) << "a controller of its own";
  }
}

TEST(CountDownUITest, AListThatDestroysTheCountdownEndsTheFrameWithoutWriting) {
  World world;
  world.engine().SetHeadlessFrameDelta(0.5f);
  engine::GameObject& object = world.Create("countdown");
  auto* text = object.AddComponent<engine::Text>();
  auto* countdown = object.AddComponent<CountDownUI>();
  countdown->duration = 1;
  // Runs in frame 2 (1 - 2 * 0.5 = 0) and destroys the object whose list is being raised, so the
  // countdown must not write its text afterwards. Two more steps then run without it.
  countdown->onCountDownFinished.AddListener([&] { engine::DestroyImmediate(&object); });
  engine::Ref<engine::Text> textRef = text;
  world.Step(4);
  EXPECT_FALSE(textRef);
  EXPECT_TRUE(world.log().Errors().empty());
}

// A loading screen with an image and a text on its root, an image on an active child and one on
// an inactive child (which it leaves alone).
struct ScreenWorld {
  // The hidden child is made inactive before the screen is added, so it is not active at any time
  // the screen could look for graphics. A fade of 0.5 s at 0.125 s a frame takes 4 frames; the
  // tests step 5 to be past its end.
  ScreenWorld() {
    engine::GameObject& root = world.Create("loading");
    image = root.AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    label = root.AddComponent<engine::UITextMesh>();
    engine::GameObject& child = world.Create("child", &root);
    childImage = child.AddComponent<engine::Image>();
    engine::GameObject& hidden = world.Create("hidden", &root);
    hiddenImage = hidden.AddComponent<engine::Image>();
    hiddenImage->SetAlpha(0.3f);
    hidden.SetActive(false);
    screen = root.AddComponent<LoadingScreen>();
    screen->fadeDuration = 0.5f;
    world.engine().SetHeadlessFrameDelta(0.125f);
  }
  // hiddenImage is left out, since its alpha must not follow the others.
  std::vector<float> Alphas() const { return {image->Alpha(), label->Alpha(), childImage->Alpha()}; }
  World world;
  engine::Image* image = nullptr;
  engine::UITextMesh* label = nullptr;
  engine::Image* childImage = nullptr;
  engine::Image* hiddenImage = nullptr;
  LoadingScreen* screen = nullptr;
};

TEST(LoadingScreenTest, StartsVisibleAndFadesAllItsGraphicsOutAndInKeepingTheirColour) {
  ScreenWorld t;
  t.world.Step();
  // The image was given alpha 0.5, so the screen sets full alpha at the start instead of keeping
  // the stored one.
  EXPECT_EQ(t.Alphas(), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(t.hiddenImage->Alpha(), 0.3f) << "an inactive descendant is not the screen's";
  EXPECT_TRUE(t.screen->FadedIn());

  t.screen->FadeIn();  // already faded in: nothing starts
  EXPECT_EQ(t.world.engine().tweens().LiveCount(), 0u);

  t.screen->FadeOut();
  // The state flips when the fade starts, not when it ends.
  EXPECT_FALSE(t.screen->FadedIn());
  t.world.Step(2);
  // Only bounds are checked, so the test does not depend on the curve of the fade.
  EXPECT_GT(t.image->Alpha(), 0.f) << "part-way";
  EXPECT_LT(t.image->Alpha(), 1.f) << "part-way";
  EXPECT_EQ(t.image->Alpha(), t.childImage->Alpha());
  t.screen->FadeOut();  // in the state already reached, while the fade still runs: ignored
  // One tween serves all three graphics, and the ignored call adds no second one.
  EXPECT_EQ(t.world.engine().tweens().LiveCount(), 1u);
  t.world.Step(3);
  EXPECT_EQ(t.Alphas(), (std::vector<float>{0, 0, 0}));
  const engine::Color colour = t.image->GetColor();
  EXPECT_EQ(colour.r, 0.2f);
  EXPECT_EQ(colour.b, 0.6f);

  t.screen->FadeIn();
  t.world.Step(5);
  EXPECT_EQ(t.Alphas(), (std::vector<float>{1, 1, 1}));
  EXPECT_TRUE(t.screen->FadedIn());
}

TEST(LoadingScreenTest, FadeInRightAfterFadeOutSetsZeroAndLetsBothFadesRunToTheirEnds) {
  ScreenWorld t;
  t.world.Step();
  t.screen->FadeOut();
  t.screen->FadeIn();
  // FadeIn writes 0 at once, although no step has run in which the fade-out could have lowered the
  // alpha from 1.
  EXPECT_EQ(t.Alphas(), (std::vector<float>{0, 0, 0}));
  t.world.Step();
  EXPECT_EQ(t.world.engine().tweens().LiveCount(), 2u) << "the fade-out is not stopped";
  t.world.Step(4);
  EXPECT_EQ(t.world.engine().tweens().LiveCount(), 0u);
  EXPECT_EQ(t.Alphas(), (std::vector<float>{1, 1, 1})) << "the fade-in, started last, writes last";
  EXPECT_TRUE(t.screen->FadedIn());
}

TEST(LoadingScreenTest, WithoutGraphicsOrWithOneDestroyedItWarnsAndFadesWhatIsLeft) {
  {
    World world;
    auto* bare = world.Create("bare").AddComponent<LoadingScreen>();
    world.Step();
    EXPECT_EQ(world.log().Warnings(), std::vector<std::string>{"The loading screen bare has no graphic to fade"});
    bare->FadeOut();
    world.Step(60);
    EXPECT_FALSE(bare->FadedIn());
    // The screen keeps an alpha of its own, so a fade runs to its end even with nothing to write
    // to.
    EXPECT_EQ(bare->CurrentAlpha(), 0);
  }
  ScreenWorld t;
  t.world.Step();
  // Destroys just the image component. t.image dangles from here on, so Alphas() may not be called
  // and the other two are read one by one.
  engine::DestroyImmediate(t.image);
  t.screen->FadeOut();
  t.world.Step(5);
  EXPECT_EQ(t.label->Alpha(), 0);
  EXPECT_EQ(t.childImage->Alpha(), 0);
  EXPECT_TRUE(t.world.log().Errors().empty());
}

}  // namespace

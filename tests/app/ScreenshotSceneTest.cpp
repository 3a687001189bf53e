// Pictures of the shipped main scene drawn offscreen by the window's renderer, checked against
// where the scene puts things: every pin, catcher, HUD element and ball is looked up in the scene,
// projected through the main camera (or laid out by the canvas), and the picture is sampled there.
// Nothing is compared with a stored image.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/MainSceneFixture.h"
#include "game/board/BallCatcher.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/board/BoardLevelController.h"
#include "game/board/PinObject.h"
#include "game/bonus/BonusTypes.h"
#include "game/economy/UpgradeButton.h"
#include "game/hud/BallCountText.h"
#include "game/hud/NewMoneyText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float kTolerance = 0.12f;  // per channel, for anti-aliasing and blending

bool Near(Color a, Color b, float tolerance = kTolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ScreenshotSceneTest : public scene_testing::MainScene {
 protected:
  // Draws the frame after this one into the offscreen picture.
  void DrawNextFrame() {
    engine::SceneRenderer renderer(target_.renderer());
    session().engine().SetRenderer(&renderer);
    session().Frame();
    session().engine().SetRenderer(nullptr);
  }

  // The picture at a screen point (pixels, origin bottom-left).
  Color PixelAtScreen(Vector2 screen) const {
    const int x = std::clamp(static_cast<int>(std::lround(screen.x)), 0, target_.Width() - 1);
    const int y = std::clamp(static_cast<int>(std::lround(screen.y)), 0, target_.Height() - 1);
    return target_.PixelAt(x, target_.Height() - 1 - y);
  }
  Color PixelAtWorld(Vector3 world) const {
    const Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    return PixelAtScreen({screen.x, screen.y});
  }
  bool OnScreen(Vector3 world) const {
    const Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < target_.Width() && s.y < target_.Height();
  }
  // How many pixels near `colour` there are in a box of `half` pixels round a screen point.
  int PixelsNear(Vector2 centre, int half, Color colour) const {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) n += Near(PixelAtScreen(centre + Vector2{float(dx), float(dy)}), colour);
    return n;
  }

  // Pins whose centre pixel shows the pin's colour, and pins on screen. A pin in the middle of
  // its flash (just hit, fading and back) is not in its colour by design, so it is not counted.
  std::pair<int, int> PinsDrawn() const {
    int drawn = 0, total = 0;
    for (PinObject* pin : session().engine().scene().FindComponents<PinObject>()) {
      auto* bumper = pin->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
      if (!bumper || !OnScreen(bumper->transform().Position()) || pin->IsBouncing()) continue;
      ++total;
      drawn += Near(PixelAtWorld(bumper->transform().Position()), bumper->GetColor(), 0.2f);
    }
    return {drawn, total};
  }

  GameSession& session() const { return const_cast<ScreenshotSceneTest*>(this)->MainScene::session(); }

  // Shows a board as a purchase would and lets its entrance settle.
  void ShowBoard(int level) {
    engine::Prefs::SetInt("Board", level);
    session().boards()->UpdateReruzuBoardLevel();
    RunSeconds(1.0);
  }

  // The screen rectangle of a world rectangle centred on `centre` (pixels, origin bottom-left).
  static engine::Rect ScreenBox(Vector3 centre, Vector2 size) {
    const Vector3 a = engine::Camera::Main()->WorldToScreenPoint(centre - Vector3{size.x / 2, size.y / 2, 0});
    const Vector3 b = engine::Camera::Main()->WorldToScreenPoint(centre + Vector3{size.x / 2, size.y / 2, 0});
    return engine::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  }

  // The screen discs of the pins' bumpers (white too), with room for a bumper's punch.
  struct Disc {
    Vector2 centre;
    float radius = 0;
  };
  std::vector<Disc> PinDiscs() const {
    std::vector<Disc> discs;
    for (PinObject* pin : session().engine().scene().FindComponents<PinObject>()) {
      auto* bumper = pin->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
      if (!bumper) continue;
      const engine::Rect drawn = ScreenBox(bumper->transform().Position(), bumper->WorldSize());
      discs.push_back({{drawn.x + drawn.width / 2, drawn.y + drawn.height / 2}, drawn.width * 0.65f + 1});
    }
    return discs;
  }

  // Where a catcher's white value text was drawn: the box of the white pixels round the catcher
  // (the catcher's box widened by `margin` pixels on every side, less the white pins there), and
  // how tall the digits are (the ink in the right half of the text, where only digits stand).
  struct Ink {
    int pixels = 0;
    engine::Rect box;
    float digitHeight = 0;
  };
  Ink WhiteInkAround(const engine::Rect& catcher, int margin) const {
    const auto isWhite = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const std::vector<Disc> pins = PinDiscs();
    const auto onAPin = [&](Vector2 at) {
      return std::ranges::any_of(pins, [&](const Disc& d) { return (at - d.centre).Length() <= d.radius; });
    };
    Ink ink;
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    std::vector<Vector2> found;
    for (int y = int(catcher.y) - margin; y <= int(catcher.y + catcher.height) + margin; ++y)
      for (int x = int(catcher.x) - margin; x <= int(catcher.x + catcher.width) + margin; ++x) {
        if (x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height()) continue;
        if (!isWhite(PixelAtScreen({float(x), float(y)})) || onAPin({float(x), float(y)})) continue;
        found.push_back({float(x), float(y)});
        min = {std::min(min.x, float(x)), std::min(min.y, float(y))};
        max = {std::max(max.x, float(x)), std::max(max.y, float(y))};
      }
    ink.pixels = static_cast<int>(found.size());
    if (found.empty()) return ink;
    ink.box = engine::Rect::FromMinMax(min, max + Vector2{1, 1});
    float low = 1e9f, high = -1e9f;
    for (Vector2 at : found)
      if (at.x >= (min.x + max.x) / 2) low = std::min(low, at.y), high = std::max(high, at.y);
    ink.digitHeight = high - low + 1;
    return ink;
  }

  // Checks every catcher on show: its value text is drawn, wholly inside the catcher, with
  // digits tall enough to read on a phone. Each value is drawn alone (the others clear), so a
  // neighbour's text is never taken for this one's.
  void ExpectReadableCatcherValues() {
    constexpr float kMinDigitHeight = 12;
    struct Shown {
      BallCatcher* catcher;
      engine::MeshRenderer* body;
      engine::TextMesh* value;
    };
    std::vector<Shown> shown;
    for (BallCatcher* catcher : session().boards()->CurrentlyActiveBoard()->GetComponentsInChildren<BallCatcher>()) {
      auto* body = catcher->gameObject().GetComponentInChildren<engine::MeshRenderer>();
      for (engine::TextMesh* text : catcher->gameObject().GetComponentsInChildren<engine::TextMesh>())
        if (body && text->gameObject().ActiveInHierarchy() && text->gameObject().Name().find("Value") != std::string::npos)
          shown.push_back({catcher, body, text});  // a catcher offering a bonus shows its marker instead
    }
    EXPECT_GE(shown.size(), 3u);
    for (const Shown& one : shown) {
      for (const Shown& other : shown) other.value->SetAlpha(&other == &one ? 1.f : 0.f);
      DrawNextFrame();
      const engine::Rect box = ScreenBox(one.body->transform().Position(), {one.body->Size().x, one.body->Size().y});
      const Ink ink = WhiteInkAround(box, 14);
      SCOPED_TRACE(one.catcher->gameObject().Name() + " showing " + one.value->GetText());
      EXPECT_GT(ink.pixels, 10) << "the value is drawn";
      EXPECT_GE(ink.box.x, box.x - 1);
      EXPECT_LE(ink.box.x + ink.box.width, box.x + box.width + 1);
      EXPECT_GE(ink.box.y, box.y - 1);
      EXPECT_LE(ink.box.y + ink.box.height, box.y + box.height + 1);
      EXPECT_GE(ink.digitHeight, kMinDigitHeight);
    }
    for (const Shown& one : shown) one.value->SetAlpha(1.f);
  }

  // Nothing of the interface over the board's panel: the top bar above it, the buttons below,
  // and every other picture of the interface (the running-bonus panel, the sound switch, the
  // Board button's lock) clear of it too. Only the bonus-ball triggers fall across the board,
  // as they are meant to.
  void ExpectHudClearOfThePanel() const {
    engine::GameObject* board = session().boards()->CurrentlyActiveBoard();
    engine::SpriteRenderer* panel = nullptr;
    for (engine::SpriteRenderer* sprite : board->GetComponentsInChildren<engine::SpriteRenderer>())
      if (sprite->gameObject().Name() == "Panel") panel = sprite;
    ASSERT_NE(panel, nullptr);
    const engine::Rect area = ScreenBox(panel->transform().Position(), panel->WorldSize());
    auto* bar = session().engine().scene().FindObject("HUD Bar")->GetComponent<engine::SpriteRenderer>();
    const engine::Rect top = ScreenBox(bar->transform().Position(), bar->WorldSize());
    EXPECT_LE(area.y + area.height, top.y + 0.5f) << "the panel runs under the top bar";
    for (UpgradeButton* upgrade : session().engine().scene().FindComponents<UpgradeButton>()) {
      const engine::Rect button = upgrade->GetComponent<engine::Image>()->rectTransform()->ScreenRect();
      EXPECT_GE(area.y, button.y + button.height - 0.5f) << upgrade->gameObject().Name() << " overlaps the panel";
    }
    const engine::GameObject* triggers = session().engine().scene().FindObject("Bonus Ball Trigger Spawner");
    for (engine::Image* image : session().engine().scene().FindComponents<engine::Image>()) {
      if (!image->gameObject().ActiveInHierarchy() || image->GetColor().a <= 0) continue;
      if (triggers && image->transform().IsChildOf(triggers->transform())) continue;
      const engine::Rect drawn = image->rectTransform()->ScreenRect();
      if (drawn.width <= 0 || drawn.height <= 0) continue;  // scaled to nothing
      const bool clear = drawn.y >= area.y + area.height - 0.5f || drawn.y + drawn.height <= area.y + 0.5f ||
                         drawn.x >= area.x + area.width - 0.5f || drawn.x + drawn.width <= area.x + 0.5f;
      EXPECT_TRUE(clear) << image->gameObject().Name() << " at y " << drawn.y << ".." << drawn.y + drawn.height
                         << " overlaps the board panel at y " << area.y << ".." << area.y + area.height;
    }
  }

  // Where a person can look at the pictures the tests draw: $PEGFALL_SCREENSHOT_DIR, when set.
  void KeepPicture(const std::string& name) const {
    const char* folder = std::getenv("PEGFALL_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    std::string error;
    EXPECT_TRUE(target_.SavePng(std::filesystem::path(folder) / (name + ".png"), error)) << error;
  }

  // The running-bonus panel, active or not.
  engine::GameObject& BonusPanel() const {
    for (const engine::Transform* child : session().engine().scene().FindObject("Bonus Timer")->transform().Children())
      if (child->gameObject().Name() == "Running Bonus Panel") return child->gameObject();
    throw std::runtime_error("no Running Bonus Panel under the Bonus Timer");
  }

  engine::OffscreenTarget target_{engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight};
};

TEST_F(ScreenshotSceneTest, AtStartThePinsCatchersAndHudAreDrawnWhereTheSceneHasThem) {
  ASSERT_TRUE(target_.IsValid());
  StartSession();
  engine::Prefs::SetFloat("money_new", 10);  // the Ball button (6) affordable, Income (12) and Board (300) not
  RunSeconds(1.5);                            // the board in place, the buttons showing their state
  DrawNextFrame();
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);

  const auto [pinsDrawn, pins] = PinsDrawn();
  EXPECT_GT(pins, 30);
  EXPECT_EQ(pinsDrawn, pins) << "pins drawn in their colour at their place";

  // Each catcher's body in its gradient tint, beside its "$" value (which must be legible: white
  // pixels in the middle of the body).
  int catchers = 0;
  for (BallCatcher* catcher : session().engine().scene().FindComponents<BallCatcher>()) {
    auto* body = catcher->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    engine::TextMesh* value = nullptr;
    for (engine::TextMesh* text : catcher->gameObject().GetComponentsInChildren<engine::TextMesh>())
      if (text->gameObject().ActiveInHierarchy()) value = text;  // the value, or the bonus marker shown instead
    ASSERT_TRUE(body && value);
    ++catchers;
    const Vector3 centre = body->transform().Position();
    const Vector3 edge = centre + Vector3{body->Size().x * 0.42f, -body->Size().y * 0.42f, 0};  // clear of the value
    EXPECT_TRUE(Near(PixelAtWorld(edge), body->RenderedMaterial().MainColor()))
        << catcher->gameObject().Name() << " shows " << Describe(PixelAtWorld(edge)) << " for "
        << Describe(body->RenderedMaterial().MainColor());
    EXPECT_TRUE(value->GetText().front() == '$' || value->gameObject().Name().find("Marker") != std::string::npos)
        << value->GetText();
    const Vector3 text = camera->WorldToScreenPoint(value->transform().Position());
    EXPECT_GE(PixelsNear({text.x, text.y}, 6, value->GetColor()), 6) << catcher->gameObject().Name() << "'s value";
  }
  EXPECT_GE(catchers, 5);

  // The bar behind the counters across the top, and the background between it and the board.
  auto* bar = session().engine().scene().FindObject("HUD Bar")->GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(Near(PixelAtScreen({5, float(engine::Screen::Height() - 5)}), bar->GetColor()));
  EXPECT_TRUE(Near(PixelAtScreen({3, engine::Screen::Height() * 0.5f}), camera->BackgroundColor()));

  // The upgrade buttons at the bottom: the affordable one in its own colour, the others greyed.
  for (UpgradeButton* upgrade : session().engine().scene().FindComponents<UpgradeButton>()) {
    auto* image = upgrade->GetComponent<engine::Image>();
    auto* button = upgrade->GetComponent<engine::Button>();
    const engine::Rect rect = image->rectTransform()->ScreenRect();
    const Vector2 inside{rect.x + rect.width * 0.08f, rect.y + rect.height * 0.5f};
    const Color shown = PixelAtScreen(inside);
    const bool affordable = button->Interactable();
    EXPECT_EQ(affordable, upgrade->gameObject().Name() == "Ball Upgrade") << upgrade->gameObject().Name();
    EXPECT_EQ(Near(shown, image->GetColor()), affordable)
        << upgrade->gameObject().Name() << " shows " << Describe(shown) << ", its colour is " << Describe(image->GetColor());
  }

  // The two counters at the top, in their text colour.
  for (engine::TextMesh* counter : {session().engine().scene().FindComponent<BallCountText>()->GetComponent<engine::TextMesh>(),
                                    session().engine().scene().FindComponent<NewMoneyText>()->GetComponent<engine::TextMesh>()}) {
    const Vector3 at = camera->WorldToScreenPoint(counter->transform().Position());
    EXPECT_GT(at.y, engine::Screen::Height() * 0.85f) << counter->gameObject().Name() << " sits at the top";
    EXPECT_GE(PixelsNear({at.x, at.y}, 14, counter->GetColor()), 10) << counter->gameObject().Name() << " is drawn";
  }
}

TEST_F(ScreenshotSceneTest, AfterAMinuteOfAutoplayTheBallsInFlightAreDrawnAndThePictureSaves) {
  ASSERT_TRUE(target_.IsValid());
  StartSession();
  Autoplay autoplay(session());
  const int frames = 60 * 60;
  for (int i = 0; i < frames; ++i) {
    autoplay.BeforeFrame();
    session().Frame();
  }
  DrawNextFrame();
  KeepPicture("after-a-minute");

  const auto [pinsDrawn, pins] = PinsDrawn();
  EXPECT_GT(pins, 20) << "most pins are at rest";
  EXPECT_GT(pinsDrawn, pins * 8 / 10) << "balls may cover a few pins";

  int balls = 0, ballsDrawn = 0;
  for (engine::Rigidbody2D* body : session().engine().scene().FindComponents<engine::Rigidbody2D>()) {
    if (!body->InSimulation() || body->BodyType() != engine::BodyType2D::Dynamic) continue;
    auto* look = body->GetComponent<engine::MeshRenderer>();
    if (!look || !OnScreen(body->transform().Position())) continue;
    ++balls;
    ballsDrawn += Near(PixelAtWorld(body->transform().Position()), look->RenderedMaterial().MainColor(), 0.3f);
  }
  EXPECT_GT(balls, 0) << "balls are falling after a minute of play";
  EXPECT_GE(ballsDrawn, balls * 7 / 10) << ballsDrawn << " of " << balls << " falling balls drawn in their colour";

  const std::filesystem::path file = temp_.Path() / "after-a-minute.png";
  std::string error;
  ASSERT_TRUE(target_.SavePng(file, error)) << error;
  SDL_Surface* read = IMG_Load(file.string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  EXPECT_EQ(read->w, engine::Screen::kDefaultWidth);
  EXPECT_EQ(read->h, engine::Screen::kDefaultHeight);
  SDL_FreeSurface(read);
}

// At phone size every catcher's value reads on every board, at the start and while a shower of
// bonus balls pours over it, and the interface never covers the board.
TEST_F(ScreenshotSceneTest, OnEveryBoardTheCatcherValuesFitAndReadAndTheHudLeavesTheBoardFree) {
  ASSERT_TRUE(target_.IsValid());
  UseAssetsWith("scenes/Main.json", R"({"type": "DoublePoint", "timer": 20}, {"type": "FreeBalls", "timer": 15})",
                R"({"type": "DoublePoint", "timer": 1.2}, {"type": "FreeBalls", "timer": 1.2})");  // short bonuses
  StartSession();
  engine::Prefs::SetInt("total_ball_key", 40);  // a shower of a hundred balls
  for (int level = 1; level <= static_cast<int>(session().boards()->BoardCount()); ++level) {
    SCOPED_TRACE("board " + std::to_string(level));
    ShowBoard(level);
    ExpectReadableCatcherValues();
    ExpectHudClearOfThePanel();
    KeepPicture("board" + std::to_string(level) + "-start");

    // A timed bonus (before the shower, so no ball of it starts another): its panel pops up on
    // the Board button, which the bonus locks.
    engine::GameObject& panel = BonusPanel();
    ASSERT_TRUE(RunUntil([&] { return !panel.ActiveInHierarchy(); }, 5)) << "a bonus a falling ball started is over";
    session().hub()->BonusStarted.Raise(level % 2 ? BonusTypes::DoublePoint : BonusTypes::FreeBalls);
    RunSeconds(0.6);
    EXPECT_TRUE(panel.ActiveInHierarchy()) << "the running bonus shows";
    DrawNextFrame();
    ExpectHudClearOfThePanel();
    KeepPicture("board" + std::to_string(level) + "-bonus");
    RunSeconds(1.2);
    EXPECT_FALSE(panel.ActiveInHierarchy()) << "the bonus is over";

    session().hub()->BonusBallTriggered.Raise();
    RunSeconds(1.6);  // the shower falling onto the catchers
    ExpectReadableCatcherValues();
    ExpectHudClearOfThePanel();
    KeepPicture("board" + std::to_string(level) + "-shower");
    RunSeconds(3);
  }
}

}  // namespace

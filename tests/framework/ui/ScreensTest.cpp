/*
 * Plays the game cycle through the framework's managers and checks which screens are visible after
 * each event and how many handlers are attached. ScreenWorld builds the managers, two levels and
 * four screens; the first step initialises the screens and the second loads L0, which is why many
 * tests begin with Step(2). From then on calls such as StartGame or LostGame take effect on the
 * screens before they return, with no step between. Touch goes a longer way, through the touch
 * controller to the start screen's finger handler, and is given steps to arrive. The last test
 * nests plain UIElements without managers.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/ui/EndUIController.h"
#include "framework/ui/InGameUIController.h"
#include "framework/ui/StartUIController.h"
#include "framework/ui/TutorialUIController.h"
#include "framework/ui/UIElement.h"
#include "framework/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchController.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"

using Core::UI::EndUIController;
using Core::UI::InGameUIController;
using Core::UI::StartUIController;
using Core::UI::TutorialUIController;
using Core::UI::UIElement;
using Core::UI::UIManager;
using Managers::ActionManager;
using Managers::CoreManager;
using Managers::LevelManager;
using Settings::LevelData;
using Settings::LevelDataRef;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

// One UI object of an element, switched by it.
engine::RectTransform* Part(World& world, const std::string& name, engine::GameObject& parent) {
  // A part is an object of its own under the element, so it can be switched while the element's
  // object stays active.
  return world.Create(name, &parent).AddComponent<engine::RectTransform>();
}

// Makes a screen with one part. The part is listed before any initialisation, because initialising
// hides the listed parts and Shown() reads the first of them.
template <class Screen>
Screen* MakeScreen(World& world, const std::string& name, engine::GameObject& root) {
  engine::GameObject& object = world.Create(name, &root);
  object.AddComponent<engine::RectTransform>();
  auto* screen = object.AddComponent<Screen>();
  screen->UiObjects().push_back(Part(world, name + " part", object));
  return screen;
}

// The framework's managers (play started by hand: no auto start), two levels "L0" (with a
// tutorial) and "L1", and the four stock screens under a UIManager. `uiFirst` creates the
// interface before the core state, so that its handlers come first in every action.
struct ScreenWorld {
  // The lambda copies the flags and sets them on the new CoreManager from within MakeCoreWith. The
  // levels come last in either order, and no level is loaded until the world is stepped.
  explicit ScreenWorld(bool autoStart = false, bool uiFirst = false, bool inputOnlyInPlay = false) {
    if (uiFirst) MakeInterface();
    core = world.MakeCoreWith([=](CoreManager& made) {
      made.autoStart = autoStart;
      made.allowInputOnlyInGameplay = inputOnlyInPlay;
    });
    if (!uiFirst) MakeInterface();
    data[0].hasTutorial = true;
    levels = world.Create("levels").AddComponent<LevelManager>();
    levels->SetLevels({LevelDataRef("L0", &data[0]), LevelDataRef("L1", &data[1])}, {});
  }
  void MakeInterface() {
    engine::GameObject& root = world.Create("ui");
    root.AddComponent<engine::Canvas>();
    ui = root.AddComponent<UIManager>();
    start = MakeScreen<StartUIController>(world, "start", root);
    inGame = MakeScreen<InGameUIController>(world, "ingame", root);
    end = MakeScreen<EndUIController>(world, "end", root);
    tutorial = MakeScreen<TutorialUIController>(world, "tutorial", root);
    // The two panels are children of the end screen's object but not among its UiObjects, so
    // Visible() has to look at them separately.
    end->failPanel = &world.Create("fail", &end->gameObject());
    end->winPanel = &world.Create("win", &end->gameObject());
  }
  static bool Shown(UIElement& screen) {
    // The element's own state and its part must both say shown; a screen that counts as active
    // while its part is off is reported as hidden. UiObjects must have at least one entry.
    return screen.IsActive() && screen.UiObjects()[0]->gameObject().ActiveSelf();
  }
  // What is visible, e.g. "start" or "ingame end:fail tutorial".
  std::string Visible() {
    // The words come in a fixed order, start, ingame, end, tutorial, which the expected texts must
    // follow. A panel switched on under an end screen that is not shown still appears, as in
    // "hidden end:fail", so a leftover panel is not missed.
    std::string text;
    auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    if (Shown(*start)) add("start");
    if (Shown(*inGame)) add("ingame");
    std::string panels;
    if (end->failPanel->ActiveSelf()) panels += ":fail";
    if (end->winPanel->ActiveSelf()) panels += ":win";
    if (Shown(*end)) add("end" + panels);
    else if (!panels.empty()) add("hidden end" + panels);
    if (Shown(*tutorial)) add("tutorial");
    return text.empty() ? "nothing" : text;
  }
  // Counts the handlers of all listeners on FingerDown; the start screen's is the one these tests
  // see come and go. The cast lets callers compare with plain ints.
  int FingerHandlers() { return static_cast<int>(world.engine().touch().FingerDown.Count()); }

  FrameworkWorld world;
  // The level references are built from the addresses of these two entries, so the entries must
  // stay where they are. A deque does not move its elements when more are added at either end.
  std::deque<LevelData> data{LevelData{}, LevelData{}};
  CoreManager* core = nullptr;
  LevelManager* levels = nullptr;
  UIManager* ui = nullptr;
  StartUIController* start = nullptr;
  InGameUIController* inGame = nullptr;
  EndUIController* end = nullptr;
  TutorialUIController* tutorial = nullptr;
};

TEST(Screens, FollowTheGameCycleMomentByMoment) {
  ScreenWorld w;
  // The panels are stored shown; initialisation leaves them as they are.
  w.end->failPanel->SetActive(true);
  // With fail on and win off the first moment reads "hidden end:fail". The next reads plain
  // "start", because the panels have been hidden by the time L0 is loaded.
  w.end->winPanel->SetActive(false);
  struct Moment {
    const char* what;
    std::function<void()> act;
    const char* visible;
  };
  // The rows share one world and each starts from the state the row before left, so they cannot be
  // reordered. The tutorial overlay stays through a loss and the restart after it and goes with
  // the win: "end:fail tutorial", "start tutorial", later "end:win".
  const std::vector<Moment> moments = {
      {"after initialisation", [&] { w.world.Step(); }, "hidden end:fail"},
      {"L0 is loaded", [&] { w.world.Step(); }, "start"},
      {"play starts on a tutorial level", [&] { w.core->StartGame(); }, "ingame tutorial"},
      {"the game is lost", [&] { w.core->LostGame(); }, "end:fail tutorial"},
      {"restart pressed (L0 loads again)", [&] { w.end->RestartLevel(); }, "start tutorial"},
      {"play starts again", [&] { w.core->StartGame(); }, "ingame tutorial"},
      {"the game is won", [&] { w.core->WinGame(); }, "end:win"},
      {"next level pressed (L1 loads)", [&] { w.end->NextLevel(); }, "start"},
      {"play starts on a level without tutorial", [&] { w.core->StartGame(); }, "ingame"},
      {"the game is won", [&] { w.core->WinGame(); }, "end:win"},
  };
  for (const Moment& moment : moments) {
    moment.act();
    EXPECT_EQ(w.Visible(), moment.visible) << moment.what;
  }
  EXPECT_EQ(w.levels->ActiveLevelData().Name(), "L1");
  // The streamed text is evaluated only when the check fails, so Errors()[0] is not read from an
  // empty list.
  EXPECT_TRUE(w.world.log().Errors().empty()) << w.world.log().Errors()[0];
}

TEST(Screens, AutoStartOnLoadLeavesTheStartScreenHiddenWhicheverListensFirst) {
  for (bool uiFirst : {true, false}) {
    // With the core first, play may already be running when the start screen hears of the load. It
    // must then neither show itself nor leave a finger handler behind, and the result has to match
    // that of the other order.
    ScreenWorld w(/*autoStart=*/true, uiFirst);
    w.world.Step(2);
    EXPECT_TRUE(w.core->IsGameStarted());
    EXPECT_EQ(w.Visible(), "ingame tutorial") << (uiFirst ? "interface first" : "core first");
    EXPECT_EQ(w.FingerHandlers(), 0) << "no finger starts a game already running";
  }
}

TEST(Screens, AFingerOffTheInterfaceStartsPlayAndOneOnItDoesNot) {
  ScreenWorld w;
  // A button image covering the top half of the screen.
  engine::GameObject& button = w.world.Create("button", &w.ui->gameObject());
  auto* rect = button.AddComponent<engine::RectTransform>();
  // Anchors from the middle of the height to the top, with no extra size, stretch the rect over
  // the upper half.
  rect->SetAnchors({0, 0.5f}, {1, 1});
  rect->SetSizeDelta({0, 0});
  button.AddComponent<engine::Image>();
  w.world.Step(2);
  ASSERT_EQ(w.Visible(), "start");
  const engine::Rect screen = w.ui->GetComponent<engine::Canvas>()->CanvasRect();
  const float scale = w.ui->GetComponent<engine::Canvas>()->ScaleFactor();
  // Canvas units times the scale factor give the position of a touch on the screen. With y growing
  // upwards, 0.9 of the height lies inside the button's half and 0.1 well below it.
  const engine::Vector2 top{screen.width * scale / 2, screen.height * scale * 0.9f};
  const engine::Vector2 bottom{screen.width * scale / 2, screen.height * scale * 0.1f};

  w.world.engine().touch().Tap(top);
  // The steps let the tap be delivered before the check; without them the game would count as not
  // started whatever the touch hit.
  w.world.Step(2);
  EXPECT_FALSE(w.core->IsGameStarted()) << "a touch on the interface";
  w.world.engine().touch().Tap(bottom);
  w.world.Step(2);
  EXPECT_TRUE(w.core->IsGameStarted());
  EXPECT_EQ(w.Visible(), "ingame tutorial");
  // The handler goes when play starts, so a later touch during the game cannot start it again.
  EXPECT_EQ(w.FingerHandlers(), 0);
}

TEST(Screens, WithTouchOnlyInPlayNoFingerReachesTheStartScreen) {
  ScreenWorld w(/*autoStart=*/false, /*uiFirst=*/false, /*inputOnlyInPlay=*/true);
  w.world.Step(2);
  ASSERT_EQ(w.Visible(), "start");
  EXPECT_EQ(w.FingerHandlers(), 1) << "the screen listens, but the touch controller is off";
  w.world.engine().touch().Tap({10, 10});
  w.world.Step(2);
  EXPECT_FALSE(w.core->IsGameStarted());
  EXPECT_EQ(w.Visible(), "start");
  // Starting by hand still works, as it does not pass through the touch controller.
  w.core->StartGame();
  EXPECT_EQ(w.Visible(), "ingame tutorial");
  EXPECT_TRUE(w.world.log().Errors().empty()) << w.world.log().Errors()[0];
}

TEST(Screens, TheTutorialOverlayShowsOnlyForLoadedLevelDataThatAsksForIt) {
  struct Case {
    const char* name;
    std::function<void(ScreenWorld&)> before;  // after the screens are initialised
    bool shown;
  };
  // One step initialises the screens without loading a level. The first case adds the step that
  // loads L0; the second starts play without it, so there is no level data to ask. The third
  // removes just the LevelManager component, and w.levels must not be used after that.
  const std::vector<Case> cases = {
      {"a tutorial level is loaded", [](ScreenWorld& w) { w.world.Step(); }, true},
      {"no level is loaded yet", [](ScreenWorld&) {}, false},
      {"there is no level manager", [](ScreenWorld& w) { engine::DestroyImmediate(w.levels); }, false},
  };
  for (const Case& c : cases) {
    ScreenWorld w;
    w.world.Step();
    c.before(w);
    w.core->StartGame();
    EXPECT_EQ(ScreenWorld::Shown(*w.tutorial), c.shown) << c.name;
    // The lack of a tutorial or of level data must not keep the in-game screen back.
    EXPECT_TRUE(ScreenWorld::Shown(*w.inGame)) << c.name;
  }
}

TEST(Screens, AnInGameScreenInitialisedDuringPlayShowsAtOnce) {
  ScreenWorld w;
  w.world.Step(2);
  w.core->StartGame();
  // Built after StartGame, so it missed that event; Initialize has to look at the running game to
  // know that it should show.
  auto* late = MakeScreen<InGameUIController>(w.world, "late", w.ui->gameObject());
  late->Initialize();
  EXPECT_TRUE(ScreenWorld::Shown(*late));
  w.core->LostGame();
  EXPECT_FALSE(ScreenWorld::Shown(*late)) << "and follows the game from then on";
}

TEST(Screens, BeforeInitialisationTheBaseRefusesButTheScreensOwnStepsStillRun) {
  FrameworkWorld world;
  auto* start = world.Create("start").AddComponent<StartUIController>();
  auto* end = world.Create("end").AddComponent<EndUIController>();
  end->winPanel = &world.Create("win");
  end->failPanel = &world.Create("fail");
  auto handlers = [&world] { return world.engine().touch().FingerDown.Count(); };

  // Neither a step nor Initialize comes before these calls. The base logs an error and leaves the
  // element inactive, while the derived screen still attaches or removes its handler or hides its
  // panels.
  start->Activate();
  EXPECT_EQ(handlers(), 1u) << "the start screen listens for a finger all the same";
  start->Deactivate();
  EXPECT_EQ(handlers(), 0u);
  end->Deactivate();
  EXPECT_FALSE(end->winPanel->ActiveSelf() || end->failPanel->ActiveSelf()) << "the end screen hides its panels";
  EXPECT_FALSE(start->IsActive() || end->IsActive());
  // Three errors for three calls: Activate and Deactivate on start, then Deactivate on end.
  EXPECT_EQ(world.log().Errors(),
            (std::vector<std::string>{
                "UI Element start (GameObject) couldn't be activated or deactivated because it is not initialized yet.",
                "UI Element start (GameObject) couldn't be activated or deactivated because it is not initialized yet.",
                "UI Element end (GameObject) couldn't be activated or deactivated because it is not initialized yet."}));
}

TEST(Screens, InitialisingTwiceReportsItAndKeepsTheHandlersSingle) {
  ScreenWorld w;
  w.world.Step(2);
  auto& actions = *ActionManager::Instance();
  // Taken after the first initialisation, so the number covers whatever listens by then and the
  // later check is about the change alone.
  const std::size_t started = actions.OnGameStarted.Count();
  const std::size_t won = actions.OnGameWin.Count();
  w.inGame->Initialize();
  w.end->Initialize();
  ASSERT_EQ(w.world.log().Errors().size(), 2u);
  EXPECT_EQ(w.world.log().Errors()[0],
            "ingame is already initialized. It is being tried to be initialized more than once which may cause "
            "unpredictable issue.");
  EXPECT_EQ(actions.OnGameStarted.Count(), started);
  EXPECT_EQ(actions.OnGameWin.Count(), won);
  w.core->StartGame();
  w.core->WinGame();
  EXPECT_EQ(w.Visible(), "end:win");
}

TEST(Screens, ActivatingTwiceSubscribesTwiceAndEachDeactivationTakesOne) {
  ScreenWorld w;
  w.world.Step(2);
  // Loading L0 has activated the start screen once, hence one handler.
  ASSERT_EQ(w.FingerHandlers(), 1);
  w.start->Activate();
  EXPECT_EQ(w.FingerHandlers(), 2);
  w.start->Deactivate();
  EXPECT_EQ(w.FingerHandlers(), 1);
  // The screen is hidden although one handler is still attached: each Activate needs its own
  // Deactivate for the handlers to be gone.
  EXPECT_FALSE(ScreenWorld::Shown(*w.start));
  w.start->Activate();
  // Two handlers are attached at this point, 1 + 1, and destruction removes both. w.start dangles
  // afterwards, so Visible() may not be called.
  engine::DestroyImmediate(w.start);
  EXPECT_EQ(w.FingerHandlers(), 0) << "a destroyed start screen keeps no finger handler";
}

TEST(Screens, DestroyedScreensHoldNoHandlers) {
  ScreenWorld w;
  w.world.Step(2);
  auto& actions = *ActionManager::Instance();
  engine::DestroyImmediate(w.inGame);
  engine::DestroyImmediate(w.tutorial);
  engine::DestroyImmediate(w.end);
  engine::DestroyImmediate(w.start);
  // The core and level managers are still alive, so zero also shows that neither listens to these
  // four events in this set-up.
  EXPECT_EQ(actions.OnGameStarted.Count(), 0u);
  EXPECT_EQ(actions.OnGameWin.Count(), 0u);
  EXPECT_EQ(actions.OnGameLost.Count(), 0u);
  EXPECT_EQ(actions.OnNewLevelLoaded.Count(), 0u);
  // Runs the events once more with no screen left: a handler left behind would be called on a
  // destroyed screen.
  w.core->StartGame();
  w.core->WinGame();
  EXPECT_TRUE(w.world.log().Errors().empty());
}

// A parent with two nested elements, one of which does not follow its parent's showing.
TEST(UIElementNesting, ShowingFollowsActivateWithParentAndHidingReachesAll) {
  // A plain World without managers, so each element warns about the ones it cannot find.
  World world;
  engine::GameObject& root = world.Create("panel");
  auto* parent = root.AddComponent<UIElement>();
  parent->UiObjects().push_back(Part(world, "frame", root));
  auto* follower = world.Create("follower", &root).AddComponent<UIElement>();
  follower->UiObjects().push_back(Part(world, "follower part", follower->gameObject()));
  auto* loner = world.Create("loner", &root).AddComponent<UIElement>();
  loner->UiObjects().push_back(Part(world, "loner part", loner->gameObject()));
  loner->activateWithParent = false;
  parent->SubUIElements() = {follower, loner};

  parent->Activate();
  EXPECT_EQ(world.log().Errors().size(), 1u) << "not initialised yet";
  EXPECT_TRUE(parent->UiObjects()[0]->gameObject().ActiveSelf()) << "refused: nothing changed";
  EXPECT_FALSE(parent->IsActive());
  EXPECT_EQ(world.log().Errors()[0],
            "UI Element panel (GameObject) couldn't be activated or deactivated because it is not initialized yet.");

  parent->Initialize();
  // Initialising the parent reaches the nested elements too, and it hides the part even of one
  // that does not follow its parent's showing.
  EXPECT_TRUE(follower->IsInitialized() && loner->IsInitialized());
  EXPECT_FALSE(loner->UiObjects()[0]->gameObject().ActiveSelf());
  parent->Activate();
  EXPECT_TRUE(ScreenWorld::Shown(*parent));
  EXPECT_TRUE(ScreenWorld::Shown(*follower));
  EXPECT_FALSE(ScreenWorld::Shown(*loner));
  // Shown by its own call, so the next line proves that hiding the parent ignores
  // activateWithParent.
  loner->Activate();
  parent->Deactivate();
  EXPECT_FALSE(ScreenWorld::Shown(*parent) || ScreenWorld::Shown(*follower) || ScreenWorld::Shown(*loner));
  EXPECT_TRUE(root.ActiveSelf()) << "the element's own object stays";
  EXPECT_EQ(world.log().Warnings().size(), 3u * 3u) << "no UIManager, CoreManager or LevelManager, for each element";
}

}  // namespace

/*
 * Checks components that write text, namely a controller that frames a value and the level and
 * money labels, and a sign that turns to the camera. TextController looks its displays up once and
 * writes to the first living one. LevelText and MoneyText get a Text on the same object and are
 * driven by changing values in the core and game managers, which TextWorld supplies. A test steps
 * once before it reads a label's first value; later changes reach the label inside the call that
 * makes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "framework/ui/Billboard.h"
#include "framework/ui/LevelText.h"
#include "framework/ui/MoneyText.h"
#include "framework/ui/TextController.h"
#include "framework/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"
#include "support/World.h"

using Core::UI::Billboard;
using Core::UI::LevelText;
using Core::UI::MoneyText;
using Core::UI::TextController;
using Core::UI::UIManager;
using Managers::ActionManager;
using Managers::CoreManager;
using Managers::GameManager;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

// Which displays an object carries, and what each of them reads after a write.
struct Displays {
  engine::Text* plain = nullptr;
  engine::TextMesh* world = nullptr;
  engine::UITextMesh* ui = nullptr;
  std::string Read() const {
    // A "-" marks a display the object lacks, while an empty value marks one that is there but was
    // not written.
    return std::string("plain=") + (plain ? plain->GetText() : "-") + " world=" + (world ? world->GetText() : "-") +
           " ui=" + (ui ? ui->RawText() : "-");
  }
};

// Pointers of the displays left out stay null, which Read() relies on.
Displays AddDisplays(engine::GameObject& object, bool plain, bool world, bool ui) {
  Displays d;
  if (plain) d.plain = object.AddComponent<engine::Text>();
  if (world) d.world = object.AddComponent<engine::TextMesh>();
  if (ui) d.ui = object.AddComponent<engine::UITextMesh>();
  return d;
}

TEST(TextController, WritesTheFirstDisplayInPlainWorldUiOrder) {
  struct Case {
    bool plain, world, ui;
    const char* read;
  };
  // One display is written and the others stay empty: with all three present the 7 goes to the
  // plain one, giving "plain=7 world= ui=".
  const std::vector<Case> cases = {
      {true, false, false, "plain=7 world=- ui=-"},
      {false, true, false, "plain=- world=7 ui=-"},
      {false, false, true, "plain=- world=- ui=7"},
      {true, false, true, "plain=7 world=- ui="},
      {false, true, true, "plain=- world=7 ui="},
      {true, true, true, "plain=7 world= ui="},
  };
  for (const Case& c : cases) {
    World world;
    engine::GameObject& object = world.Create("label");
    Displays displays = AddDisplays(object, c.plain, c.world, c.ui);
    // No step comes first, so the look-up has to be done by the time of the write and cannot wait
    // for a frame.
    object.AddComponent<TextController>()->UpdateText(7);
    EXPECT_EQ(displays.Read(), c.read);
    EXPECT_TRUE(world.log().Errors().empty());
  }
}

TEST(TextController, SkipsADestroyedDisplayAndIgnoresOneAddedAfterTheLookUp) {
  World world;
  engine::GameObject& object = world.Create("label");
  Displays displays = AddDisplays(object, true, false, true);
  auto* text = object.AddComponent<TextController>();
  // The first write settles the set of displays, here the plain one and the UI one.
  text->UpdateText("a");
  engine::DestroyImmediate(displays.plain);
  displays.plain = nullptr;
  // A TextMesh ranks before the UI text, so a second look-up would have sent "b" here instead.
  auto* late = object.AddComponent<engine::TextMesh>();
  text->UpdateText("b");
  EXPECT_EQ(displays.ui->RawText(), "b");
  EXPECT_EQ(late->GetText(), "");
}

TEST(TextController, WithoutADisplayReportsItAtLookUpAndAtEveryWrite) {
  World world;
  auto* text = world.Create("bare").AddComponent<TextController>();
  text->UpdateText("x");
  text->UpdateText("y");
  // One report for the look-up and one for each of the two writes; the second write does not look
  // again.
  EXPECT_EQ(world.log().Errors(), (std::vector<std::string>{"There is no text component attached to this object",
                                                            "There are no any text component on this object!",
                                                            "There are no any text component on this object!"}));
}

TEST(TextController, FramesEveryValueAfreshWithPrefixAndSuffix) {
  World world;
  engine::GameObject& object = world.Create("label");
  auto* plain = object.AddComponent<engine::Text>();
  auto* text = object.AddComponent<TextController>();
  text->prefix = "$";
  text->suffix = " coins";
  // 1500 is written twice in a row: framing the text already shown would give "$$1500 coins
  // coins". The sign belongs to the number, so the prefix comes before it, as in "$-7 coins".
  const std::vector<std::pair<int, std::string>> cases = {
      {1500, "$1500 coins"}, {1500, "$1500 coins"}, {-7, "$-7 coins"}, {0, "$0 coins"}, {INT32_MIN, "$-2147483648 coins"}};
  for (const auto& [amount, shown] : cases) {
    text->UpdateText(amount);
    EXPECT_EQ(plain->GetText(), shown);
  }
}

// The framework's managers and labels built in code.
struct TextWorld {
  TextWorld() {
    game = world.Create("game").AddComponent<GameManager>();
    world.Create("ui").AddComponent<UIManager>();
  }
  template <class T>
  std::pair<T*, engine::Text*> Label(const std::string& name) {
    engine::GameObject& object = world.Create(name);
    // The Text goes on before T, so that T finds it whenever it looks.
    auto* plain = object.AddComponent<engine::Text>();
    return {object.AddComponent<T>(), plain};
  }
  // The order matters: members are initialised from top to bottom, so world must come before the
  // two that use it. The constructor body runs after them and adds the GameManager and UIManager
  // when the core already exists.
  FrameworkWorld world;
  ActionManager* actions = world.actions;
  CoreManager* core = world.MakeCore();
  GameManager* game = nullptr;
};

TEST(LevelText, ShowsTheLevelCountedFromOneUntilDestroyed) {
  TextWorld w;
  auto [level, plain] = w.Label<LevelText>("level");
  level->prefix = "Level ";
  w.world.Step();
  EXPECT_EQ(plain->GetText(), "Level 1");
  // The text shows the stored level plus one. INT32_MAX + 1 = 2147483648 does not fit in a 32-bit
  // int, so the sum has to be made in a wider type.
  const std::vector<std::pair<int, std::string>> cases = {
      {4, "Level 5"}, {-1, "Level 0"}, {INT32_MAX, "Level 2147483648"}};
  for (const auto& [stored, shown] : cases) {
    w.core->SetLevel(stored);
    EXPECT_EQ(plain->GetText(), shown) << stored;
  }
  engine::DestroyImmediate(level);
  EXPECT_EQ(w.actions->OnLevelChanged.Count(), 0u);
}

TEST(LevelText, WithoutCoreManagerKeepsItsTextAndListensToNothing) {
  World world;
  auto* actions = world.Create("actions").AddComponent<ActionManager>();
  engine::GameObject& object = world.Create("level");
  auto* plain = object.AddComponent<engine::Text>();
  plain->SetText("as stored");
  // An ActionManager is there, so the handler count of 0 below comes from the missing CoreManager
  // and not from a missing event.
  object.AddComponent<LevelText>();
  world.Step();
  EXPECT_EQ(plain->GetText(), "as stored");
  EXPECT_EQ(actions->OnLevelChanged.Count(), 0u);
  EXPECT_EQ(world.log().Warnings(), std::vector<std::string>{"There is no instance of CoreManager in the scene"});
}

TEST(MoneyText, EachKindShowsAndFollowsItsAmount) {
  struct Case {
    MoneyText::Types type;
    const char* atStart;
    const char* afterSavedMoney;
    const char* afterLevelMoney;
  };
  // 50 is earned before the label exists and 100 after it, then the level money becomes 30.
  // GameMoney shows 50, then 150, and ignores the 30. TotalMoney adds both amounts, 150 + 0 and
  // then 150 + 30 = 180, but keeps the stored text until the first change. LevelMoney shows the 30
  // alone.
  const std::vector<Case> cases = {
      {MoneyText::Types::GameMoney, "50", "150", "150"},
      {MoneyText::Types::TotalMoney, "as stored", "150", "180"},
      {MoneyText::Types::LevelMoney, "0", "0", "30"},
  };
  for (const Case& c : cases) {
    TextWorld w;
    w.core->EarnMoney(50);
    auto [money, plain] = w.Label<MoneyText>("money");
    // Set before the first step, so the label starts out as this kind.
    money->type = c.type;
    plain->SetText("as stored");
    w.world.Step();
    EXPECT_EQ(plain->GetText(), c.atStart);
    w.core->EarnMoney(100);
    EXPECT_EQ(plain->GetText(), c.afterSavedMoney);
    w.game->SetLevelMoney(30);
    EXPECT_EQ(plain->GetText(), c.afterLevelMoney);

    engine::DestroyImmediate(money);
    // The kinds follow different amounts, so both events are checked for each of them.
    EXPECT_EQ(w.actions->OnMoneyChanged.Count(), 0u);
    EXPECT_EQ(w.game->levelMoneyChanged.Count(), 0u);
  }
}

TEST(MoneyText, TheTextEnabledLastIsTheActiveOne) {
  TextWorld w;
  auto* first = w.Label<MoneyText>("first").first;
  auto* second = w.Label<MoneyText>("second").first;
  UIManager& ui = *UIManager::Instance();
  // No step has run: adding the component already registers it, and the second takes the place of
  // the first.
  EXPECT_EQ(ui.activeMoneyText.Get(), second);
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(ui.activeMoneyText.Get(), first);
}

TEST(Billboard, FacesTheMainCameraAndPicksUpANewOne) {
  World world;
  engine::GameObject& eye = world.Create("camera");
  eye.AddComponent<engine::Camera>();
  eye.transform().SetPosition({0, 0, -10});
  engine::GameObject& sign = world.Create("sign");
  sign.AddComponent<Billboard>();
  world.Step();
  // The direction is worked out in floats, so its components are compared with a tolerance.
  const auto near = [](engine::Vector3 a, engine::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
  };
  // The sign stays at the origin, so the unit vector from it towards a camera at z = -10 is (0, 0,
  // -1).
  EXPECT_TRUE(near(sign.transform().Forward(), {0, 0, -1}));

  // The first camera is gone before the second arrives, so the sign must look for the main camera
  // again and not hold on to the old one. From the origin to x = 10 the direction is (1, 0, 0).
  engine::DestroyImmediate(&eye);
  engine::GameObject& other = world.Create("other camera");
  other.AddComponent<engine::Camera>();
  other.transform().SetPosition({10, 0, 0});
  world.Step();
  EXPECT_TRUE(near(sign.transform().Forward(), {1, 0, 0}));
}

}  // namespace

/*
 * Loads scenes whose UI elements list one another in a circle, checks the exact errors logged,
 * then drives two elements through show and hide. A table holds the authored lists, and one loop
 * body builds a scene from a row, loads it and steps the world before touching the elements. Load
 * errors are compared first and the log is cleared, so the last check sees just what the later
 * calls add.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/UIElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/SceneFile.h"
#include "support/World.h"

using Core::UI::UIElement;
using testing_support::SceneFile;
using testing_support::World;

namespace {

// Sub-element lists authored into a loop, beside a well-formed panel: each loop costs one error
// naming it at load, and every element (in the loop or not) still shows, hides and rests.
TEST(UIElementLoops, AnAuthoredLoopOfSubElementsIsCutWithOneErrorAndTheRestWorks) {
  struct Case {
    const char* name;
    const char* subsOfA;  // A is a screen under the UIManager
    const char* others;   // more elements, outside the manager's root
    std::vector<std::string> errors;
  };
  // Errors follow the order in which a walk from A meets the closing entries. In the third row the
  // walk goes A, B, C; C's first entry leads back to B and its second to A, so C costs two errors,
  // and the printed path starts at the element the loop returns to.
  const std::vector<Case> cases = {
      {"an element lists itself", R"([{"component": "a"}])", "",
       {"UI Element A lists itself among its sub-elements (A -> A); that entry is ignored"}},
      {"two elements list each other", R"([{"component": "b"}])",
       R"(, {"id": "b", "name": "B", "components": [{"type": "UIElement", "subUIElements": [{"component": "a"}]}]})",
       {"UI Element B lists A among its sub-elements, which leads back to it (A -> B -> A); that entry is ignored"}},
      {"a longer loop through a third", R"([{"component": "b"}])",
       R"(, {"id": "b", "name": "B", "components": [{"type": "UIElement", "subUIElements": [{"component": "c"}]}]},
          {"id": "c", "name": "C", "components": [{"type": "UIElement",
           "subUIElements": [{"component": "b"}, {"component": "a"}]}]})",
       {"UI Element C lists B among its sub-elements, which leads back to it (B -> C -> B); that entry is ignored",
        "UI Element C lists A among its sub-elements, which leads back to it (A -> B -> C -> A); that entry is ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFile file;
    World world;
    // A row is spliced in at two places: subsOfA into A, and others after the whole UI object,
    // which is why a non-empty others must begin with a comma.
    const std::string scene =
        std::string(R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager"}],
      "children": [
        {"id": "a", "name": "A", "components": [{"type": "UIElement", "uiObjects": [{"component": "pa"}],
         "subUIElements": )") + c.subsOfA + R"(}], "children": [{"id": "pa", "components": [{"type": "RectTransform"}]}]},
        {"id": "ok", "name": "OK", "components": [{"type": "UIElement", "uiObjects": [{"component": "pok"}]}],
         "children": [{"id": "pok", "components": [{"type": "RectTransform"}]}]}]})" + c.others + "]}";
    // ASSERT, because the lookups below dereference objects that exist only after a successful
    // load.
    ASSERT_TRUE(file.Load(world, scene)) << testing::PrintToString(world.log().Errors());
    EXPECT_EQ(world.log().Errors(), c.errors);
    world.log().Clear();
    world.Step(2);  // the manager initialises every element
    auto* a = world.scene().FindObject("A")->GetComponent<UIElement>();
    auto* ok = world.scene().FindObject("OK")->GetComponent<UIElement>();
    a->SetActive(true);
    ok->SetActive(true);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(a->UiObjects()[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(ok->UiObjects()[0]->gameObject().ActiveSelf());
    a->PrepareForBuild();
    a->SetActive(false);
    EXPECT_FALSE(a->UiObjects()[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(world.log().Errors().empty()) << testing::PrintToString(world.log().Errors());
  }
}

}  // namespace

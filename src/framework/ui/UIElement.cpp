/*
 * Runs a tree of panels: each element sets up, shows or hides its own objects and passes the same
 * call on to its sub-elements. Those walks recurse, so CutLoops runs on creation and again in
 * Initialize and PrepareForBuild before they descend. Initialize has to come before SetActive,
 * which refuses to work otherwise. Game-state handlers are added after the base set-up, and
 * listening_ records whether OnDestroy has any to remove.
 */
#include "framework/ui/UIElement.h"

#include <algorithm>
#include <string>

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/LevelManager.h"
#include "framework/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void UIElement::OnCreate() { CutLoops(); }

void UIElement::OnBeforeFirstFrame() {
  if (initOnStart) Initialize();
  // Comes second because Initialize leaves the uiObjects hidden and SetActive refuses an
  // uninitialised element. With initOnStart off, this succeeds only if a parent or the UIManager
  // has initialised the element by now.
  if (activateOnStart) SetActive(true);
}

void UIElement::Initialize() {
  if (isInitialized) {
    engine::Log::Error(gameObject().Name() +
                       " is already initialized. It is being tried to be initialized more than once which may "
                       "cause unpredictable issue.");
    return;
  }
  isInitialized = true;
  // Repeated here because SubUIElements() hands out the list itself, so entries may have changed
  // since OnCreate.
  CutLoops();
  _uiManager = UIManager::Request();
  CoreManager = Managers::CoreManager::Request();
  _levelManager = Managers::LevelManager::Request();
  gameObject().SetActive(true);
  for (const engine::Ref<UIElement>& element : subUIElements)
    if (element) element->Initialize();
  // Hides the parts directly instead of through SetActive: the sub-elements have hidden their own
  // in their Initialize, and isActive stays false.
  SetUiObjectsActive(false);
}

void UIElement::InitializeAndListen() {
  if (isInitialized) {
    UIElement::Initialize();  // reports the repeat; the handlers stay single
    return;
  }
  UIElement::Initialize();
  engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance();
  if (!actions) {
    engine::Log::Warning("There is no ActionManager in the scene: " + gameObject().Name() +
                         " does not follow the game state");
    // listening_ stays false on this path, so OnDestroy will not try to remove handlers that were
    // not added.
    return;
  }
  ListenToActions(*actions, true);
  listening_ = true;
}

void UIElement::OnDestroy() {
  if (!listening_) return;
  listening_ = false;
  if (engine::Ref<Managers::ActionManager> actions = Managers::ActionManager::Instance())
    ListenToActions(*actions, false);
}

void UIElement::SetActive(bool activate) {
  if (!isInitialized) {
    engine::Log::Error("UI Element " + gameObject().Name() +
                       " (GameObject) couldn't be activated or deactivated because it is not initialized yet.");
    return;
  }
  for (const engine::Ref<UIElement>& element : subUIElements) {
    if (!element) continue;
    // Hiding reaches every sub-element, showing only those with activateWithParent. With A set to
    // follow and B not, Activate shows A alone, while Deactivate hides both, even if B was shown
    // on its own.
    if (!activate)
      element->SetActive(false);
    else if (element->activateWithParent)
      element->SetActive(true);
  }
  SetUiObjectsActive(activate);
  isActive = activate;
}

void UIElement::PrepareForBuild() {
  CutLoops();
  gameObject().SetActive(true);
  SetUiObjectsActive(false);
  for (const engine::Ref<UIElement>& element : subUIElements)
    if (element) element->PrepareForBuild();
}

// An entry destroyed since the editor set it is skipped: there is nothing left to show.
void UIElement::SetUiObjectsActive(bool active) {
  for (const engine::Ref<engine::RectTransform>& part : uiObjects)
    if (part) part->gameObject().SetActive(active);
}

void UIElement::CutLoops() {
  std::vector<UIElement*> path;
  std::vector<const UIElement*> done;
  CutLoopsFrom(*this, path, done);
}

// Depth first; `path` is the chain from the first element to this one, `done` the elements
// whose lists have been walked already (each is walked once, however many lead to it).
void UIElement::CutLoopsFrom(UIElement& element, std::vector<UIElement*>& path, std::vector<const UIElement*>& done) {
  path.push_back(&element);
  for (engine::Ref<UIElement>& entry : element.subUIElements) {
    UIElement* sub = entry.Get();
    // A finished element cannot lead back to the current path, since its own closing entries are
    // already cut. It may therefore stay in the lists of several parents.
    if (!sub || std::find(done.begin(), done.end(), sub) != done.end()) continue;
    const auto loopStart = std::find(path.begin(), path.end(), sub);
    if (loopStart == path.end()) {
      CutLoopsFrom(*sub, path, done);
      continue;
    }
    // If A lists B and B lists A, the path is A, B when A turns up again: the message reads "A ->
    // B -> A" and the entry in B's list is cleared.
    std::string loop;
    for (auto it = loopStart; it != path.end(); ++it) loop += (*it)->gameObject().Name() + " -> ";
    loop += sub->gameObject().Name();
    const std::string& name = element.gameObject().Name();
    engine::Log::Error("UI Element " + name + " lists " +
                       (sub == &element ? "itself among its sub-elements (" + loop + ")"
                                        : sub->gameObject().Name() + " among its sub-elements, which leads back to it (" +
                                              loop + ")") +
                       "; that entry is ignored");
    // Emptied in place, not erased, so the loop over this vector stays valid; the other walks skip
    // empty entries.
    entry = {};
  }
  path.pop_back();
  done.push_back(&element);
}

void UIElement::Register(engine::ComponentRegistry& registry) {
  registry.Register<UIElement>("UIElement")
      .Field("uiObjects", &UIElement::uiObjects)
      .Field("subUIElements", &UIElement::subUIElements)
      .Field("initOnStart", &UIElement::initOnStart)
      .Field("activateOnStart", &UIElement::activateOnStart)
      .Field("activateWithParent", &UIElement::activateWithParent);
}

}  // namespace Core::UI

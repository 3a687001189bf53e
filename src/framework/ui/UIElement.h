#pragma once

#include <vector>

#include "platform/actions/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {
class ActionManager;
class CoreManager;
class LevelManager;
}  // namespace Managers

namespace Core::UI {

class UIManager;

// A screen or panel: a set of UI objects shown and hidden together, and nested elements that
// follow it. It is initialised once (by the UIManager, by its parent element, or by itself when
// initOnStart is set) and then toggled with SetActive. The element's own object is made active
// by Initialize and PrepareForBuild only; SetActive switches its uiObjects.
class UIElement : public engine::Component {
 public:
  UIElement() = default;

  bool initOnStart = false;
  bool activateOnStart = false;
  bool activateWithParent = true;

  bool IsActive() const { return isActive; }
  bool IsInitialized() const { return isInitialized; }

  // Cuts authored loops of sub-elements (see CutLoops) as soon as the element is made.
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  // One-time set-up; a second call logs an error and changes nothing here. Overrides call the
  // base first.
  virtual void Initialize();
  void Activate() { SetActive(true); }
  void Deactivate() { SetActive(false); }
  // Shows or hides the uiObjects and the sub-elements; refused with an error while the element
  // is not initialised. Overrides call the base first.
  virtual void SetActive(bool activate);
  // The resting layout: own object active, every uiObject inactive, sub-elements likewise.
  virtual void PrepareForBuild();
  // Takes away every handler Initialize added, while an ActionManager can still be found.
  void OnDestroy() override;

  std::vector<engine::Ref<engine::RectTransform>>& UiObjects() { return uiObjects; }
  std::vector<engine::Ref<UIElement>>& SubUIElements() { return subUIElements; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  std::vector<engine::Ref<engine::RectTransform>> uiObjects;
  std::vector<engine::Ref<UIElement>> subUIElements;
  bool isInitialized = false;
  bool isActive = false;
  engine::Ref<Managers::CoreManager> CoreManager;

  // The game-state handlers of a screen: added once, by the first Initialize, and removed on
  // destruction. `add` false removes exactly what `add` true put in.
  virtual void ListenToActions(Managers::ActionManager& /*actions*/, bool /*add*/) {}
  // The stock screens' Initialize: the base steps, then (the first time only) their handlers.
  void InitializeAndListen();
  template <class C>
  void Listen(engine::Action<>& action, void (C::*handler)(), bool add) {
    C* self = static_cast<C*>(this);
    if (add)
      action.Add(self, handler);
    else
      action.Remove(self, handler);
  }

 private:
  void SetUiObjectsActive(bool active);
  // A file may list an element among its own sub-elements, directly or through others; every
  // walk of the lists would then recurse without end. Each entry that closes such a loop is
  // cleared, with one error naming the loop, so that the lists below this element form no loop.
  void CutLoops();
  static void CutLoopsFrom(UIElement& element, std::vector<UIElement*>& path, std::vector<const UIElement*>& done);
  bool listening_ = false;

  engine::Ref<Managers::LevelManager> _levelManager;
  engine::Ref<UIManager> _uiManager;
};

}  // namespace Core::UI

/*
 * Passes one registry to the static Register of each interface component in turn. A component
 * describes its own fields there, so this list decides only which ones are registered and in what
 * order. A new screen or text widget needs its own line here, placed after any base it inherits
 * from.
 */
#include "framework/ui/UiRegistration.h"

#include "framework/ui/Billboard.h"
#include "framework/ui/CountDownUI.h"
#include "framework/ui/EndUIController.h"
#include "framework/ui/InGameUIController.h"
#include "framework/ui/LevelText.h"
#include "framework/ui/LoadingScreen.h"
#include "framework/ui/MoneyText.h"
#include "framework/ui/StartUIController.h"
#include "framework/ui/TextController.h"
#include "framework/ui/TutorialUIController.h"
#include "framework/ui/UIElement.h"
#include "framework/ui/UIManager.h"

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  Core::UI::UIManager::Register(registry);
  // The base first: the screens inherit its fields.
  Core::UI::UIElement::Register(registry);
  Core::UI::StartUIController::Register(registry);
  Core::UI::InGameUIController::Register(registry);
  Core::UI::EndUIController::Register(registry);
  // Its Register calls Inherits<UIElement>(), which relies on the UIElement entry made above.
  Core::UI::TutorialUIController::Register(registry);
  Core::UI::TextController::Register(registry);
  Core::UI::LevelText::Register(registry);
  Core::UI::MoneyText::Register(registry);
  Core::UI::Billboard::Register(registry);
  Core::UI::LoadingScreen::Register(registry);
  Core::UI::CountDownUI::Register(registry);
}

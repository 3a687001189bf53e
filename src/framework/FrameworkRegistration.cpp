/*
 * Fills the registry it is given by calling the Register function of one framework type after
 * another, in the order written. The motion, utility helper and UI types come in through group
 * functions of their own, so a new type of those groups belongs there and not in this list.
 * Nothing is kept here; all the results live in the caller's registry.
 */
#include "framework/FrameworkRegistration.h"

#include "framework/helpers/MotionRegistration.h"
#include "framework/input/FingerSimulator.h"
#include "framework/input/KeyEvent.h"
#include "framework/input/Touch.h"
#include "framework/input/TouchEvent.h"
#include "framework/input/TouchSwitcher.h"
#include "framework/helpers/UtilityHelperRegistration.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CameraManager.h"
#include "framework/managers/CameraRatioAligner.h"
#include "framework/managers/CoreManager.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/KorvidSettings.h"
#include "framework/managers/Level.h"
#include "framework/managers/LevelData.h"
#include "framework/managers/LevelManager.h"
#include "framework/managers/RemoteConfig.h"
#include "framework/managers/SceneLoader.h"
#include "framework/managers/TargetFollower.h"
#include "framework/triggers/ActionTrigger.h"
#include "framework/triggers/FeedbackTrigger.h"
#include "framework/triggers/HapticManager.h"
#include "framework/triggers/HapticTrigger.h"
#include "framework/ui/Chronometer.h"
#include "framework/ui/DebugPanelController.h"
#include "framework/ui/StatsManager.h"
#include "framework/ui/UiRegistration.h"

// A type is known by name only once it has been registered: ScriptRunner, for one, fails a call
// whose component name the registry cannot find. A new framework type therefore needs both its
// include and a line here.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  Settings::KorvidSettings::Register(registry);
  Managers::RemoteConfig::Register(registry);
  Managers::ActionManager::Register(registry);
  Managers::CoreManager::Register(registry);
  Managers::GameManager::Register(registry);
  Settings::LevelData::Register(registry);
  Managers::Level::Register(registry);
  Managers::LevelManager::Register(registry);
  Managers::SceneLoader::Register(registry);
  Managers::CameraManager::Register(registry);
  Managers::CameraRatioAligner::Register(registry);
  Managers::TargetFollower::Register(registry);
  RegisterMotionComponents(registry);
  RegisterUtilityHelperComponents(registry);
  Managers::HapticManager::Register(registry);
  // BaseTrigger goes in ahead of the haptic, feedback and action triggers. Keep it first unless
  // their Register functions are known not to look it up.
  Core::ActionTriggers::BaseTrigger::Register(registry);
  Core::ActionTriggers::HapticTrigger::Register(registry);
  Core::ActionTriggers::FeedbackTrigger::Register(registry);
  Core::ActionTriggers::ActionTrigger::Register(registry);
  Core::Input::Touch::Register(registry);
  Core::Input::TouchEvent::Register(registry);
  Core::Input::TouchSwitcher::Register(registry);
  Core::Input::KeyEvent::Register(registry);
  Core::Input::FingerSimulator::Register(registry);
  Core::UI::Chronometer::Register(registry);
  Core::UI::StatsManager::Register(registry);
  Core::UI::DebugPanelController::Register(registry);
  RegisterUiComponents(registry);
}

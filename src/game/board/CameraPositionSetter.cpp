/*
 * Moves the camera along world z to the distance listed for the current Board level, once at start
 * and again whenever the hub raises BoardUpdated. The level is read afresh on each call, and when
 * something needed is absent the call ends in a warning without starting a move.
 */
#include "game/board/CameraPositionSetter.h"

#include <string>

#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

using DefaultNamespace::UpgradePaths;

void CameraPositionSetter::OnBeforeFirstFrame() {
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BoardUpdated.Add(this, &CameraPositionSetter::SetCameraPos);
  // Sets the camera for the stored level without waiting for the first announcement.
  SetCameraPos();
}

void CameraPositionSetter::OnDestroy() {
  if (auto hub = NoTemplateActionManager::Instance())
    hub->BoardUpdated.Remove(this, &CameraPositionSetter::SetCameraPos);
}

void CameraPositionSetter::SetCameraPos() {
  auto upgrades = UpgradeController::Instance();
  if (!upgrades) return Warn("there is no UpgradeController to read the Board level from");
  if (!cameraTransform) return Warn("it has no cameraTransform");
  const int level = upgrades->ReturnUpgradeLevel(UpgradePaths::Board);
  // Level 1 uses entry 0, so a level of 0 would index before the start of the list. With three
  // entries, levels 1 to 3 pass.
  if (level < 1 || static_cast<std::size_t>(level) > zPositions.size())
    return Warn("Board level " + std::to_string(level) + " has no entry in zPositions (it has " +
                std::to_string(zPositions.size()) + ")");
  // Stops a move still under way, so that two tweens never pull the camera's z towards different
  // targets.
  move_.Kill();
  move_ = engine::Engine::Current()->tweens().WorldZTo(cameraTransform->transform(),
                                                       zPositions[static_cast<std::size_t>(level - 1)], kMoveTime);
}

void CameraPositionSetter::Warn(const std::string& why) const {
  engine::Log::Warning("CameraPositionSetter on '" + gameObject().Name() + "': " + why +
                       "; the camera stays where it is");
}

void CameraPositionSetter::Register(engine::ComponentRegistry& registry) {
  registry.Register<CameraPositionSetter>("CameraPositionSetter")
      .Field("cameraTransform", &CameraPositionSetter::cameraTransform)
      .Field("zPositions", &CameraPositionSetter::zPositions).Range(-1e4, -0.5)
      .Operation("SetCameraPos", &CameraPositionSetter::SetCameraPos);
}

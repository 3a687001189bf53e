/*
 * Decides which authored rig is live by rewriting rig priorities. OnBeforeFirstFrame sets the
 * opening status, looks up the main camera and its brain, then subscribes handlers to
 * ActionManager. From then on a raise of one of those actions ends in SetCameraStatus, the one
 * place here that writes priorities and currentStatus_. The two target setters pick rigs by tag
 * alone, whatever the current status.
 */
#include "framework/managers/CameraManager.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Screen.h"

namespace Managers {

void CameraManager::OnBeforeFirstFrame() {
  SetCameraStatus(CameraStatus::StartCamera);
  mainCamera_ = engine::Camera::Main();
  if (!mainCamera_) {
    engine::Log::Warning(kNoMainCamera);
  } else {
    // Replaces what the scene stored in the published brain field, with null if the camera has
    // none. Without a main camera the stored value stays.
    brain = mainCamera_->GetComponent<engine::CameraBrain>();
    if (!brain) engine::Log::Warning(kNoBrain);
  }
  ListenToGameCycle();
}

// Member handlers end with this component: a destroyed manager is never called.
void CameraManager::ListenToGameCycle() {
  engine::Ref<ActionManager> actions = ActionManager::Instance();
  if (!actions) {
    engine::Log::Warning(kNoActionManager);
    return;
  }
  actions->OnGameStarted.Add(this, &CameraManager::OnGameStarted);
  actions->OnGameWin.Add(this, &CameraManager::OnGameWin);
  actions->OnGameLost.Add(this, &CameraManager::OnGameLost);
  actions->OnNewLevelLoaded.Add(this, &CameraManager::OnNewLevelLoaded);
}

// One level load may also start play (automatic start); whichever of the two listeners runs
// first, a level that is already being played keeps the in-game camera.
void CameraManager::OnNewLevelLoaded() {
  engine::Ref<CoreManager> core = CoreManager::Instance();
  // If CoreManager's listener ran first, StartGame has already set its flag and the in-game status
  // is kept. If this one runs first, it sets the start camera and the OnGameStarted that follows
  // replaces it. Without a CoreManager the start camera is chosen.
  SetCameraStatus(core && core->IsGameStarted() ? CameraStatus::InGameCamera : CameraStatus::StartCamera);
}

// Rigs sharing a tag rise together, and entries without a camera are skipped. With InGameCamera, a
// rig tagged StartCamera gets 1 and one tagged InGameCamera gets 10. A status no rig carries
// leaves them all at 1.
void CameraManager::SetCameraStatus(CameraStatus status) {
  for (VirtualCamera& entry : virtualCameras)
    if (entry.camera) entry.camera->SetPriority(entry.cameraStatus == status ? ACTIVE_VALUE : PASSIVE_VALUE);
  currentStatus_ = status;
}

// Reaches every rig with the tag, live or not, so a rig can be given its target before its moment
// comes. No match changes nothing.
void CameraManager::SetFollowTarget(CameraStatus status, engine::Ref<engine::GameObject> target) {
  for (VirtualCamera& entry : virtualCameras)
    if (entry.cameraStatus == status && entry.camera) entry.camera->SetFollowTarget(target);
}

void CameraManager::SetLookAtTarget(CameraStatus status, engine::Ref<engine::GameObject> target) {
  for (VirtualCamera& entry : virtualCameras)
    if (entry.cameraStatus == status && entry.camera) entry.camera->SetLookAtTarget(target);
}

bool CameraManager::IsPositionInCameraField(engine::Vector3 worldPos) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
  // Both edges are excluded: on a screen 540 wide, x = 0 and x = 540 count as outside.
  return screen.x > 0 && screen.x < static_cast<float>(engine::Screen::Width()) && screen.y > 0 &&
         screen.y < static_cast<float>(engine::Screen::Height());
}

void CameraManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<CameraStatus>("CameraStatus", {{"StartCamera", CameraStatus::StartCamera},
                                                       {"InGameCamera", CameraStatus::InGameCamera},
                                                       {"WinCamera", CameraStatus::WinCamera},
                                                       {"LostCamera", CameraStatus::LostCamera},
                                                       {"None", CameraStatus::None}});
  registry.RegisterSceneRecord<VirtualCamera>("CameraManagerVirtualCamera")
      .Field("cameraStatus", &VirtualCamera::cameraStatus)
      .SceneReference("camera", &VirtualCamera::camera);
  // Only the rigs and the brain are published; currentStatus_ and mainCamera_ are worked out at
  // run time.
  registry.Register<CameraManager>("CameraManager")
      .Field("virtualCameras", &CameraManager::virtualCameras)
      .Field("brain", &CameraManager::brain);
}

}  // namespace Managers

#pragma once

#include <vector>

#include "framework/managers/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

// Frames each game moment with its own rigs: it raises the rigs tagged with the current moment
// to ACTIVE_VALUE and lowers all others to PASSIVE_VALUE; the main camera's CameraBrain then
// blends to the winner. It follows the game cycle through ActionManager: start camera at each
// level load, in-game camera at play start, win or lost camera at the end of play.
class CameraManager final : public Singleton<CameraManager> {
 public:
  enum class CameraStatus { StartCamera = 0, InGameCamera = 1, WinCamera = 2, LostCamera = 3, None = 4 };

  // One authored rig and the moment it serves.
  struct VirtualCamera {
    CameraStatus cameraStatus = CameraStatus::StartCamera;
    engine::Ref<engine::VirtualCamera> camera;
  };

  static constexpr int ACTIVE_VALUE = 10;
  static constexpr int PASSIVE_VALUE = 1;
  static constexpr const char* kNoMainCamera = "CameraManager found no main camera in the scene";
  static constexpr const char* kNoBrain = "The main camera has no CameraBrain: rig priorities will not move it";
  static constexpr const char* kNoActionManager = "CameraManager found no ActionManager: it will not follow the game cycle";

  void OnBeforeFirstFrame() override;

  void SetCameraStatus(CameraStatus status);
  void SetFollowTarget(CameraStatus status, engine::Ref<engine::GameObject> target);
  void SetLookAtTarget(CameraStatus status, engine::Ref<engine::GameObject> target);
  // Whether a world point falls strictly inside the screen seen by the main camera (depth is
  // not considered); false when the scene has no main camera.
  static bool IsPositionInCameraField(engine::Vector3 worldPos);

  CameraStatus CurrentStatus() const { return currentStatus_; }
  engine::Ref<engine::Camera> MainCamera() const { return mainCamera_; }

  static void Register(engine::ComponentRegistry& registry);

  std::vector<VirtualCamera> virtualCameras;
  engine::Ref<engine::CameraBrain> brain;

 private:
  void ListenToGameCycle();
  void OnGameStarted() { SetCameraStatus(CameraStatus::InGameCamera); }
  void OnGameWin() { SetCameraStatus(CameraStatus::WinCamera); }
  void OnGameLost() { SetCameraStatus(CameraStatus::LostCamera); }
  void OnNewLevelLoaded();

  CameraStatus currentStatus_ = CameraStatus::StartCamera;
  engine::Ref<engine::Camera> mainCamera_;
};

}  // namespace Managers

#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/vcam/VirtualCamera.h"

namespace engine {
class ComponentRegistry;
}

namespace Managers {

class CoreManager;

// Lets the rig on its object follow only `ratio` of its aim's sideways movement while play
// runs: it rewrites the x of the rig's follow offset and aim offset so the camera and its aim
// point sit at the start x plus ratio times the aim's movement. The aim (the rig's follow
// target, which must also be its look-at target) and its start x are taken at every play start.
class CameraRatioAligner : public engine::Component {
 public:
  static constexpr const char* kTargetsDiffer = "Camera follow and look at target must be equal";

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  void SetAim(engine::Ref<engine::GameObject> aim) { this->aim = aim; }
  // Runs at every play start.
  void GameStarted();

  static void Register(engine::ComponentRegistry& registry);

  float ratio = 1;

 private:
  engine::Ref<engine::GameObject> aim;
  engine::Ref<engine::VirtualCamera> _camera;
  float _initialX = 0;
  engine::BodyStage* _transposer = nullptr;  // owned by _camera
  engine::AimStage* _composer = nullptr;     // owned by _camera
  engine::Ref<CoreManager> _coreManager;
};

}  // namespace Managers

/*
 * Shifts a rig sideways each frame against part of its aim's movement since play start.
 * OnBeforeFirstFrame only subscribes; GameStarted fetches the rig, checks its targets and records
 * the aim, its start x and the two stages. OnFrame writes the offsets only while CoreManager
 * reports play and all of these are set.
 */
#include "framework/managers/CameraRatioAligner.h"

#include "framework/managers/ActionManager.h"
#include "framework/managers/CoreManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

void CameraRatioAligner::OnBeforeFirstFrame() {
  _coreManager = CoreManager::Request();
  // A member handler ends with this component, so a removed aligner is never called.
  if (engine::Ref<ActionManager> actions = ActionManager::Instance())
    actions->OnGameStarted.Add(this, &CameraRatioAligner::GameStarted);
  else
    engine::Log::Warning("CameraRatioAligner found no ActionManager: it will never align");
}

void CameraRatioAligner::GameStarted() {
  _camera = gameObject().GetComponent<engine::VirtualCamera>();
  if (!_camera) {
    engine::Log::Warning("CameraRatioAligner has no VirtualCamera on its object");
    return;
  }
  // Two empty targets compare equal and pass; aim is then null and OnFrame does nothing.
  if (_camera->FollowTarget().Get() != _camera->LookAtTarget().Get()) {
    engine::Log::Error(kTargetsDiffer);
    _camera = nullptr;
    _transposer = nullptr;
    _composer = nullptr;
    scene().Destroy(*this);
    return;
  }
  _transposer = &_camera->Body();
  _composer = &_camera->Aim();
  aim = _camera->FollowTarget();
  if (aim) _initialX = aim->transform().Position().x;
}

void CameraRatioAligner::OnFrame() {
  // StartGame raises OnGameStarted before it sets the flag tested here, so the start x of this
  // round is already taken when the test first passes.
  if (!_coreManager || !_coreManager->IsGameStarted()) return;
  if (!_camera || !aim || !_transposer || !_composer) return;
  float dx = aim->transform().Position().x - _initialX;
  // With ratio 0.25 and dx 4 this gives -(4 - 1) = -3, so the rig ends up 4 - 3 = 1 from its start
  // x. Ratio 1 gives 0, a full follow; ratio 0 gives -dx, which cancels the movement. The result
  // replaces any authored x offset.
  float value = -(dx - dx * ratio);
  _transposer->followOffset.x = value;
  _composer->aimOffset.x = value;
}

void CameraRatioAligner::Register(engine::ComponentRegistry& registry) {
  registry.Register<CameraRatioAligner>("CameraRatioAligner")
      // A larger share moves the rig past any position at the first step of its aim.
      .Field("ratio", &CameraRatioAligner::ratio)
      .Range(-100, 100)
      .Property("aim", &CameraRatioAligner::SetAim);
}

}  // namespace Managers

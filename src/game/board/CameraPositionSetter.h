#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace engine {
class ComponentRegistry;
}

// Moves the camera along world z to the distance set for the board on show (entry L - 1 of
// zPositions for Board level L), so that larger boards fit the view. Follows every BoardUpdated.
class CameraPositionSetter : public engine::Component {
 public:
  static constexpr float kMoveTime = 0.5f;

  // Handler of the hub's BoardUpdated: starts the move for the current Board level.
  void SetCameraPos();

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Warn(const std::string& why) const;

  engine::Ref<engine::GameObject> cameraTransform;
  std::vector<float> zPositions;
  // The move under way: a newer move replaces it rather than fighting it for the camera.
  engine::TweenHandle move_;
};

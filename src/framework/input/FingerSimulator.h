#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::Input {

// A finger picture for desktop recordings: while FollowKey is held it catches up with the mouse
// pointer (a fraction frame time x FollowSpeed of the way each frame, so it trails smoothly),
// and while ScaleKey is held it is shown pressed, shrunk to ActiveScale of its size by a tween.
// It works on the picture's own RectTransform; the pointer is read in screen pixels and the
// move is applied to the anchored position, so any canvas scale works.
class FingerSimulator : public engine::Component {
 public:
  float FollowSpeed = 10;
  engine::Key FollowKey = engine::Key::LeftShift;
  float ActiveScale = 0.5f;
  float ScaleDuration = 0.1f;
  engine::Key ScaleKey = engine::Key::LeftCtrl;
  engine::Easing ScaleEase = engine::Easing::OutQuad;

  bool FingerScaled() const { return fingerScaled; }
  engine::Vector3 OriginalScale() const { return _originalScale; }
  // Where the picture's pivot is on the screen, in pixels (origin bottom-left).
  engine::Vector2 ScreenPosition() const;

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void FollowPointer(engine::Vector2 pointer);
  void ScaleTo(engine::Vector3 scale);

  bool fingerScaled = false;
  engine::Vector3 _originalScale = engine::Vector3::One();
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Core::Input

/*
 * Projects points between world space and screen pixels from values copied out of a camera at
 * construction. Later changes to the camera or the Screen do not reach an existing view.
 */
#include "platform/render/CameraView.h"

#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace engine {

// The inverse is computed from rotation_, so that member must stay declared before
// inverseRotation_.
CameraView::CameraView(const Camera& camera)
    : position_(camera.transform().Position()),
      rotation_(camera.transform().Rotation()),
      inverseRotation_(rotation_.Inverse()),
      width_(static_cast<float>(Screen::Width())),
      height_(static_cast<float>(Screen::Height())),
      near_(camera.NearClipPlane()),
      far_(camera.FarClipPlane()) {
  // Dividing by 360 halves the angle and converts degrees to radians at once: 60 degrees gives pi
  // / 6, and a height of 1080 then gives about 935 focal pixels.
  const float halfAngle = camera.FieldOfView() * std::numbers::pi_v<float> / 360;
  focalPixels_ = height_ / (2 * std::tan(halfAngle));
}

Vector3 CameraView::WorldToScreen(Vector3 world) const {
  const Vector3 local = ToCameraSpace(world);
  // A point in the camera's own plane has no picture position; it reads as the centre.
  const float perUnit = local.z != 0 ? focalPixels_ / local.z : 0;
  return {width_ / 2 + local.x * perUnit, height_ / 2 + local.y * perUnit, local.z};
}

Vector3 CameraView::ScreenToWorld(Vector3 screen) const {
  // At depth 0 the scale is 0, so every pixel maps to the camera's own position.
  const float unitsPerPixel = screen.z / focalPixels_;
  const Vector3 local{(screen.x - width_ / 2) * unitsPerPixel,
                      (screen.y - height_ / 2) * unitsPerPixel, screen.z};
  return FromCameraSpace(local);
}

float CameraView::ScreenAngle(Quaternion worldRotation) const {
  const Vector3 right = inverseRotation_ * (worldRotation * Vector3::Right());
  return std::atan2(right.y, right.x);
}

}  // namespace engine

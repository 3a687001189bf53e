#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Camera;

// A snapshot of a camera's placement and lens, taken once so that many points can be projected
// without walking the transform chain again: the renderer takes one per frame, and every
// conversion of Camera goes through one, so the projection is written in one place.
//
// Camera space: x right, y up, z along the view direction. Screen space: pixels, origin at the
// bottom-left of the Screen, y up, z the depth in front of the camera (negative behind it).
class CameraView {
 public:
  explicit CameraView(const Camera& camera);

  Vector3 ToCameraSpace(Vector3 world) const { return inverseRotation_ * (world - position_); }
  Vector3 FromCameraSpace(Vector3 local) const { return position_ + rotation_ * local; }
  Vector3 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector3 screen) const;
  // Screen pixels per world unit at `depth` in front of the camera.
  float PixelsPerUnitAt(float depth) const { return focalPixels_ / depth; }
  // The angle (radians, counter-clockwise on screen) at which an object with this world
  // rotation appears: its right axis seen along the view direction.
  float ScreenAngle(Quaternion worldRotation) const;

  float NearPlane() const { return near_; }
  float FarPlane() const { return far_; }
  float ScreenWidth() const { return width_; }
  float ScreenHeight() const { return height_; }

 private:
  Vector3 position_;
  Quaternion rotation_;
  Quaternion inverseRotation_;
  float focalPixels_ = 1;  // pixels per unit at depth 1: half the height over tan(fov / 2)
  float width_ = 1;
  float height_ = 1;
  float near_ = 0;
  float far_ = 0;
};

}  // namespace engine

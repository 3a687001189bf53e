#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Scene;

// A perspective camera at its object's transform, looking along the transform's forward (+z
// for an unrotated object) with y up. The picture covers the whole Screen; the vertical field
// of view is fixed and the horizontal one follows the screen's aspect.
//
// Points: screen points are pixels with the origin at the bottom-left and y up, and z the
// distance in world units in front of the camera; viewport points are the same with x and y
// from 0 to 1 across the screen. A point behind the camera has a negative z.
class Camera : public Component {
 public:
  static constexpr float kDefaultFieldOfView = 60;

  // The camera that draws the game: the first enabled camera (in creation order) on an active
  // object tagged "MainCamera", else the first enabled camera on an active object; nullptr
  // when there is none.
  static Camera* Main();
  // The same rule applied to one scene (a renderer draws the scene it is given).
  static Camera* Main(const Scene& scene);
  // Enabled, on an active object, and not being destroyed: a camera that may draw.
  bool CanDraw() const;

  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
  // Refuses (with an error naming it) an angle outside (0, 180).
  bool SetFieldOfView(float degrees);
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  // Refuses planes that are not 0 < near < far.
  bool SetClipPlanes(float nearPlane, float farPlane);
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  // Width over height of the picture (the Screen's).
  float Aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Screen pixels covered by one world unit at `depth` in front of the camera.
  float PixelsPerUnitAt(float depth) const;

 private:
  float fieldOfView_ = kDefaultFieldOfView;
  float near_ = 0.3f;
  float far_ = 1000;
  Color background_{0.1f, 0.12f, 0.25f, 1};
};

}  // namespace engine

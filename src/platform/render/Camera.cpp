/*
 * Picks the camera that draws a scene, guards the lens settings and converts points between world,
 * screen and viewport space. World conversions build a fresh CameraView on each call, so they
 * follow the current transform, lens and Screen size. Viewport conversions go through screen
 * pixels and only rescale x and y, leaving the depth in z alone.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/CameraView.h"
#include "platform/render/Screen.h"

namespace engine {

Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  return engine ? Main(engine->scene()) : nullptr;
}

Camera* Camera::Main(const Scene& scene) {
  Camera* firstThatCanDraw = nullptr;
  Camera* tagged = nullptr;
  scene.ForEachIndexed<Camera>(Scene::IndexOf::Live, [&](Camera& camera) {
    // Returning ends only this visit, not the walk, so the check on tagged keeps a later tagged
    // camera from replacing the first.
    if (tagged || !camera.CanDraw()) return;
    if (camera.gameObject().CompareTag("MainCamera")) tagged = &camera;
    else if (!firstThatCanDraw) firstThatCanDraw = &camera;
  });
  return tagged ? tagged : firstThatCanDraw;
}

bool Camera::CanDraw() const {
  return IsAlive() && Enabled() && !IsMarkedForDestroy() && gameObject().ActiveInHierarchy();
}

bool Camera::SetFieldOfView(float degrees) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(degrees > 0 && degrees < 180)) {
    Log::Error("Camera::SetFieldOfView: the field of view must be between 0 and 180 degrees, got " +
               std::to_string(degrees));
    return false;
  }
  fieldOfView_ = degrees;
  return true;
}

bool Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // The comparisons already refuse NaN, but an infinite far plane would pass them, hence the
  // separate finite test. Both planes are checked before either is stored, so a refused call
  // changes nothing.
  if (!(nearPlane > 0 && nearPlane < farPlane) || !std::isfinite(farPlane)) {
    Log::Error("Camera::SetClipPlanes: the planes must be 0 < near < far, got near " +
               std::to_string(nearPlane) + " and far " + std::to_string(farPlane));
    return false;
  }
  near_ = nearPlane;
  far_ = farPlane;
  return true;
}

float Camera::Aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return CameraView(*this).WorldToScreen(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return CameraView(*this).ScreenToWorld(screen); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  // On a screen 1920 pixels wide, x = 480 becomes 0.25.
  return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
          viewport.z};
}

float Camera::PixelsPerUnitAt(float depth) const { return CameraView(*this).PixelsPerUnitAt(depth); }

}  // namespace engine

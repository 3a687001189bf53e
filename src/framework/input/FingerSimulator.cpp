/*
 * Moves and scales one UI picture from keyboard and mouse state polled each frame.
 * OnBeforeFirstFrame caches the RectTransform and the starting scale, so it has to run before
 * OnFrame uses them. OnFrame then drives two independent paths: FollowPointer moves the picture,
 * and fingerScaled lets a press and the release after it start one tween each through ScaleTo.
 */
#include "framework/input/FingerSimulator.h"

#include <algorithm>

#include "framework/input/KeyEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/tween/TweenRunner.h"

namespace Core::Input {

namespace {
engine::Vector2 PivotOnScreen(const engine::RectTransform& rect) {
  const engine::Rect screen = rect.ScreenRect();
  const engine::Vector2 pivot = rect.Pivot();
  // A rect at x 100 with width 200 and pivot x 0.5 gives 100 + 200 * 0.5 = 200.
  return {screen.x + screen.width * pivot.x, screen.y + screen.height * pivot.y};
}
}  // namespace

void FingerSimulator::OnBeforeFirstFrame() {
  _rectTransform = gameObject().GetComponent<engine::RectTransform>();
  if (!_rectTransform) engine::Log::Warning("FingerSimulator on " + gameObject().Name() + " needs a RectTransform to move");
  _originalScale = transform().LocalScale();
}

engine::Vector2 FingerSimulator::ScreenPosition() const {
  const engine::RectTransform* rect = _rectTransform.Get();
  return rect ? PivotOnScreen(*rect) : engine::Vector2{};
}

void FingerSimulator::FollowPointer(engine::Vector2 pointer) {
  engine::RectTransform* rect = _rectTransform.Get();
  if (!rect) return;
  // The clamp stops a long frame from overshooting: at speed 10, a 0.02 s frame covers 0.2 of the
  // way, while a 0.5 s frame gives 5, is cut to 1 and lands on the pointer.
  const float t = std::clamp(engine::Time::Delta() * FollowSpeed, 0.0f, 1.0f);
  const engine::Vector2 from = PivotOnScreen(*rect);
  const engine::Vector2 step = (pointer - from) * t;
  // Screen pixels per anchored-position unit, measured on the picture itself: the mapping is
  // linear, and measuring it covers the canvas's scale and every parent's at once.
  const engine::Vector2 anchored = rect->AnchoredPosition();
  rect->SetAnchoredPosition(anchored + engine::Vector2{1, 1});
  const engine::Vector2 perUnit = PivotOnScreen(*rect) - from;
  // The probe is undone before the check below, so the early return leaves the picture where it
  // was.
  rect->SetAnchoredPosition(anchored);
  if (perUnit.x == 0 || perUnit.y == 0) return;  // no canvas above it, or scaled flat
  // A step of 30 pixels at 2 pixels per unit becomes 15 units.
  rect->SetAnchoredPosition(anchored + engine::Vector2{step.x / perUnit.x, step.y / perUnit.y});
  engine::Vector3 local = transform().LocalPosition();
  local.z = 0;
  transform().SetLocalPosition(local);
}

void FingerSimulator::ScaleTo(engine::Vector3 scale) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  // Cut short whatever scale tween runs, where it stands, so the new one starts from there.
  engine->tweens().KillAll(transform(), false);
  engine->tweens().LocalScaleTo(transform(), scale, ScaleDuration).Curve(ScaleEase);
}

void FingerSimulator::OnFrame() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  const engine::Keyboard& keyboard = engine->keyboard();
  if (keyboard.IsDown(FollowKey)) FollowPointer(engine->mouse().Position());
  if (!fingerScaled) {
    if (keyboard.WasPressedThisFrame(ScaleKey)) {
      fingerScaled = true;
      ScaleTo(engine::Vector3::One() * ActiveScale);
    }
    return;
  }
  if (keyboard.WasReleasedThisFrame(ScaleKey)) {
    ScaleTo(_originalScale);
    fingerScaled = false;
  }
}

void FingerSimulator::Register(engine::ComponentRegistry& registry) {
  // The Key enum goes in before the fields that use it; a repeated call does nothing, so this
  // class and KeyEvent can register in either order.
  KeyEvent::RegisterKeys(registry);
  registry.Register<FingerSimulator>("FingerSimulator")
      .Field("FollowSpeed", &FingerSimulator::FollowSpeed).Range(0, 1000)
      .Field("FollowKey", &FingerSimulator::FollowKey)
      .Field("ActiveScale", &FingerSimulator::ActiveScale).Range(0, 100)
      .Field("ScaleDuration", &FingerSimulator::ScaleDuration).Range(0, 60)
      .Field("ScaleKey", &FingerSimulator::ScaleKey)
      .Field("ScaleEase", &FingerSimulator::ScaleEase);
}

}  // namespace Core::Input

/*
 * Fades a group of graphics as one by sending a single alpha through SetAlpha. The graphics are
 * collected once at start, so any added to the object later are left out. A fade snaps to its
 * starting end, gives the engine's tweens a callback into SetAlpha, and flips the state flag
 * straight away.
 */
#include "framework/ui/LoadingScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

void LoadingScreen::OnBeforeFirstFrame() {
  _graphics.clear();
  for (engine::Graphic* graphic : gameObject().GetComponentsInChildren<engine::Graphic>()) _graphics.emplace_back(graphic);
  if (_graphics.empty())
    engine::Log::Warning("The loading screen " + gameObject().Name() + " has no graphic to fade");
  SetAlpha(1);
}

void LoadingScreen::SetAlpha(float a) {
  // Kept apart from the graphics so that CurrentAlpha has an answer when none is left.
  _lastAlpha = a;
  for (engine::Ref<engine::Graphic>& graphic : _graphics)
    if (graphic) graphic->SetAlpha(a);
}

float LoadingScreen::CurrentAlpha() const {
  for (const engine::Ref<engine::Graphic>& graphic : _graphics)
    if (graphic) return graphic->Alpha();
  return _lastAlpha;
}

void LoadingScreen::FadeIn() {
  if (_fadedIn) return;
  // Snapped before CurrentAlpha is read: otherwise a call halfway through a fade-out would start
  // from the alpha then showing instead of 0.
  SetAlpha(0);
  FadeTo(CurrentAlpha(), 1);
  _fadedIn = true;
}

void LoadingScreen::FadeOut() {
  if (!_fadedIn) return;
  SetAlpha(1);
  FadeTo(CurrentAlpha(), 0);
  _fadedIn = false;
}

// The start value is read when the tween is set up, from the screen as SetAlpha just left it.
void LoadingScreen::FadeTo(float from, float to) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  engine->tweens().FloatTo(
      *this, [from] { return from; }, [this](float alpha) { SetAlpha(alpha); }, to, fadeDuration);
}

void LoadingScreen::Register(engine::ComponentRegistry& registry) {
  registry.Register<LoadingScreen>("LoadingScreen")
      .Field("fadeDuration", &LoadingScreen::fadeDuration).Range(0, 60)
      .Operation("FadeIn", &LoadingScreen::FadeIn)
      .Operation("FadeOut", &LoadingScreen::FadeOut);
}

}  // namespace Core::UI

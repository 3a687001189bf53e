#pragma once

#include <vector>

#include "framework/managers/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

// The loading screen: fades every UI graphic (images, texts) on its own object and its active
// descendants in or out together. It starts fully visible and counts as faded in, so the first
// useful call is FadeOut. A call in the state already reached does nothing, also while a fade
// is still running; a fade started while another runs does not stop it (both write the alpha
// until each ends).
class LoadingScreen : public Singleton<LoadingScreen> {
 public:
  float fadeDuration = 0.5f;

  void OnBeforeFirstFrame() override;

  // Keeps each graphic's colour and sets its alpha to `a`.
  void SetAlpha(float a);
  void FadeIn();
  void FadeOut();

  bool FadedIn() const { return _fadedIn; }
  // The alpha the fades start from: the first graphic's, or the last one set when the screen
  // has no graphic left.
  float CurrentAlpha() const;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void FadeTo(float from, float to);

  bool _fadedIn = true;
  // Held by handle: a graphic destroyed while the screen lives is skipped.
  std::vector<engine::Ref<engine::Graphic>> _graphics;
  float _lastAlpha = 1;
};

}  // namespace Core::UI

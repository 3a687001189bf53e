#pragma once

#include "platform/core/Component.h"

namespace engine {
class ComponentRegistry;
struct Finger;
}  // namespace engine

// The first-run hint, on the hint's own object: it pulses until the first tap anywhere, which
// stores "hasPassedTut" = 1 and shrinks the hint away; later runs remove it at once.
class TutorialScript : public engine::Component {
 public:
  // Kept only in the preference store: an int under "hasPassedTut", true exactly when it is 1.
  bool hasPassedTutorial() const;
  void setHasPassedTutorial(bool passed);

  // The touch input's finger-tap notification; the finger is not looked at.
  void PassTutorial(const engine::Finger& finger);
  // Stops the pulse, shrinks the hint to nothing over `timer` seconds, then destroys it.
  void CloseTutorial(float timer);

  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static constexpr const char* kPassedKey = "hasPassedTut";
  bool listening_ = false;  // subscribed to the finger taps of the engine
};

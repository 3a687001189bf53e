#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

// The interface's sound switch. The player's choice is kept in the preference store under
// "sound_muted" (1 muted, 0 or absent sound on) and put on the engine's sound player when the
// scene starts and on every toggle; the run's own muting (--mute, a headless run) is separate
// and never changes the stored choice. Shows `onIcon` while sound is on and `offIcon` while off.
// Sits on a button whose click list calls Toggle.
class SoundToggle : public engine::Component {
 public:
  static constexpr const char* kMutedKey = "sound_muted";

  engine::Ref<engine::GameObject> onIcon;
  engine::Ref<engine::GameObject> offIcon;

  void Toggle();
  bool IsMuted() const;

  void OnBeforeFirstFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Apply(bool muted);
};

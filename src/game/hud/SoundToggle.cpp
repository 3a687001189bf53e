/*
 * Keeps the stored choice, the sound player and the two icons in step: start and Toggle both end
 * in Apply, which sets the player and icons from one value.
 */
#include "game/hud/SoundToggle.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/registry/ComponentRegistry.h"

bool SoundToggle::IsMuted() const { return engine::Prefs::GetInt(kMutedKey, 0) != 0; }

void SoundToggle::OnBeforeFirstFrame() { Apply(IsMuted()); }

void SoundToggle::Toggle() {
  // Flips the stored value, not the icons' state, so Toggle works with either icon unset.
  const bool muted = !IsMuted();
  engine::Prefs::SetInt(kMutedKey, muted ? 1 : 0);
  Apply(muted);
}

void SoundToggle::Apply(bool muted) {
  engine::Engine::Current()->sound().SetPlayerMuted(muted);
  if (onIcon) onIcon->SetActive(!muted);
  if (offIcon) offIcon->SetActive(muted);
}

void SoundToggle::Register(engine::ComponentRegistry& registry) {
  registry.Register<SoundToggle>("SoundToggle")
      .Field("onIcon", &SoundToggle::onIcon)
      .Field("offIcon", &SoundToggle::offIcon)
      .Operation("Toggle", &SoundToggle::Toggle);
}

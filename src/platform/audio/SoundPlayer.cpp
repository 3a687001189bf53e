/*
 * Looks a name up in the bank, records the request, then passes it to the output if nothing
 * silences it. An unknown name returns before any count changes.
 */
#include "platform/audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/SoundOutput.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace engine {

bool SoundPlayer::Play(std::string_view name, float volume) {
  const SoundClip* clip = Bank().Find(name);
  if (!clip) {
    Log::Warning("Sound: there is no sound '" + std::string(name) + "' (there are " + Bank().NameList() + ")");
    return false;
  }
  // NaN and both infinities become 0, so such a request is still recorded, while a finite 3
  // becomes 1.
  const float level = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  recent_.Add([&](SoundRequest& request) {
    request.name.assign(clip->name);
    request.time = Time::Clock();
    request.volume = level;
  });
  ++byName_[clip->name];
  ++requests_;
  // The record keeps the level before this product: 0.5 at a master volume of 0.8 is heard at 0.4.
  const float heardLevel = level * masterVolume_;
  if (output_ && !muted_ && !playerMuted_ && heardLevel > 0 && output_->Play(*clip, heardLevel)) ++heard_;
  return true;
}

bool SoundPlayer::SetMasterVolume(float volume) {
  // NaN fails both comparisons, so only the isfinite test stops it.
  if (!std::isfinite(volume) || volume < 0 || volume > 1) {
    Log::Error("Sound: the master volume must be from 0 to 1 (got " + std::to_string(volume) + ")");
    return false;
  }
  masterVolume_ = volume;
  return true;
}

std::uint64_t SoundPlayer::RequestCount(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? 0 : found->second;
}

}  // namespace engine

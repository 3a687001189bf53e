/*
 * Plays the bank's clips through SDL_mixer. Open starts the audio subsystem, then the device, then
 * wraps the clips in chunks; the destructor undoes these steps in reverse. Play matches a clip to
 * its chunk by name.
 */
#include "platform/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundBank.h"

namespace engine {

namespace {

constexpr int kMonoChannels = 1;
constexpr int kBufferSamples = 1024;

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(const SoundBank& bank, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("the audio system could not start: ") + SDL_GetError();
    return nullptr;
  }
  // No changes allowed: SDL converts to what the device wants, so the clips play as made.
  if (Mix_OpenAudioDevice(SoundClip::kSampleRate, AUDIO_S16SYS, kMonoChannels, kBufferSamples, nullptr, 0) != 0) {
    error = std::string("no audio device could be opened: ") + Mix_GetError();
    // No MixerOutput exists yet whose destructor would do this, so the subsystem is given back
    // here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kVoices);
  std::unique_ptr<MixerOutput> output(new MixerOutput());
  output->Load(bank);
  return output;
}

void MixerOutput::Load(const SoundBank& bank) {
  for (const SoundClip& clip : bank.Clips()) {
    auto loaded = std::make_unique<Loaded>();
    loaded->name = clip.name;
    // Mix_QuickLoad_RAW keeps a pointer to the samples instead of copying them, so this vector
    // must not be resized or freed while the chunk exists.
    loaded->samples = clip.samples;
    loaded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded->samples.data()),
                                      static_cast<Uint32>(loaded->samples.size() * sizeof(std::int16_t)));
    // A clip whose chunk could not be made is left out, and Play then returns false for it.
    if (loaded->chunk) clips_.push_back(std::move(loaded));
  }
}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  for (const auto& clip : clips_) Mix_FreeChunk(clip->chunk);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerOutput::Play(const SoundClip& clip, float volume) {
  const auto found = std::ranges::find_if(clips_, [&](const auto& loaded) { return loaded->name == clip.name; });
  if (found == clips_.end()) return false;
  // The voice's level is set before it starts, so no sample plays at a previous sound's level.
  const int voice = Mix_GroupAvailable(-1);
  if (voice < 0) return false;
  // Mixer volumes are whole numbers up to MIX_MAX_VOLUME (128), so 0.5 becomes 64.
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  return Mix_PlayChannel(voice, (*found)->chunk, 0) >= 0;
}

}  // namespace engine

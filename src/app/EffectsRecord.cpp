/*
 * Builds two independent sections of the state file from the counts and recent lists that the
 * haptics and sound libraries keep, only reading from them.
 */
#include "app/EffectsRecord.h"

#include <string>

#include "platform/audio/SoundPlayer.h"
#include "platform/haptics/Haptics.h"

engine::Json EffectsRecord::HapticsToJson(const engine::Haptics& haptics) {
  // Started as an object, so a run without haptics writes {} and not null.
  engine::Json byPreset = engine::Json::object();
  for (std::size_t i = 0; i < engine::kHapticPresetCount; ++i) {
    const auto preset = static_cast<engine::HapticPreset>(i);
    // A preset with a count of zero is left out, so a reader must take a missing name as zero.
    if (const std::uint64_t count = haptics.PlayedCount(preset)) byPreset[std::string(engine::HapticPresetName(preset))] = count;
  }
  engine::Json recent = engine::Json::array();
  for (const engine::HapticRecord& record : haptics.Recent())
    recent.push_back({{"preset", engine::HapticPresetName(record.preset)}, {"time", record.time}});
  return {{"played", haptics.PlayedCount()}, {"byPreset", byPreset}, {"recent", recent}};
}

engine::Json EffectsRecord::SoundsToJson(const engine::SoundPlayer& sound) {
  engine::Json byName = engine::Json::object();
  // Names come from the bank's clips, so byName can hold no others; clips not requested are left
  // out.
  for (const engine::SoundClip& clip : sound.Bank().Clips())
    if (const std::uint64_t count = sound.RequestCount(clip.name)) byName[clip.name] = count;
  engine::Json recent = engine::Json::array();
  for (const engine::SoundRequest& request : sound.Recent())
    recent.push_back({{"name", request.name}, {"time", request.time}, {"volume", request.volume}});
  return {{"requested", sound.RequestCount()}, {"heard", sound.HeardCount()}, {"muted", sound.Muted()},
          {"playerMuted", sound.PlayerMuted()},
          {"masterVolume", sound.MasterVolume()}, {"byName", byName}, {"recent", recent}};
}

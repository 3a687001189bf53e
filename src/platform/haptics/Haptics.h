#pragma once

#include <array>
#include <cstdint>

#include "platform/core/RecentList.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/haptics/HapticRecord.h"

namespace engine {

class RumbleDevice;

// The haptics library: plays preset patterns. The engine owns one (Engine::haptics()).
//
// Every play is recorded (preset and game-clock time), whether or not anything could feel it,
// so tests, the state file and a player without a controller can see what fired. When a rumble
// device is attached (the window attaches the game controller's, GameControllerRumble) the
// preset's RumblePattern goes to it as well; headless runs attach none.
//
// Play does not throttle: callers that must not flood the player go through a throttle of
// their own (the framework's HapticManager).
class Haptics {
 public:
  // The most recent plays kept in Recent(); the counts cover every play.
  static constexpr std::size_t kKeptRecords = 256;

  // Plays the preset now. None plays nothing and records nothing; a value that is not a
  // preset is refused with an error naming it.
  void Play(HapticPreset preset);

  // The last kKeptRecords plays, oldest first.
  const RecentList<HapticRecord, kKeptRecords>& Recent() const { return recent_; }
  std::uint64_t PlayedCount() const { return played_; }
  std::uint64_t PlayedCount(HapticPreset preset) const;

  // Not owned; nullptr detaches. The device must outlive its attachment.
  void SetDevice(RumbleDevice* device) { device_ = device; }
  RumbleDevice* Device() const { return device_; }

 private:
  RecentList<HapticRecord, kKeptRecords> recent_;
  std::array<std::uint64_t, kHapticPresetCount> byPreset_{};
  std::uint64_t played_ = 0;
  RumbleDevice* device_ = nullptr;
};

}  // namespace engine

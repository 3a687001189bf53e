#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/HapticPreset.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RumbleDevice.h"
#include "platform/haptics/RumblePattern.h"
#include "support/World.h"

using engine::HapticPreset;
using engine::RumblePattern;
using testing_support::World;

namespace {

struct RecordingDevice : engine::RumbleDevice {
  std::vector<RumblePattern> felt;
  // Returning true reports the rumble as carried out, so the tests follow the path of a working
  // device.
  bool Rumble(const RumblePattern& pattern) override {
    felt.push_back(pattern);
    return true;
  }
};

TEST(Haptics, EveryPlayIsRecordedWithItsPresetAndGameTimeAndReachesTheDevice) {
  World world;
  RecordingDevice device;
  engine::Haptics& haptics = world.engine().haptics();
  haptics.SetDevice(&device);
  world.Step(3);
  haptics.Play(HapticPreset::LightImpact);
  world.Step(6);
  haptics.Play(HapticPreset::Success);
  haptics.Play(HapticPreset::LightImpact);

  ASSERT_EQ(haptics.Recent().size(), 3u);
  EXPECT_EQ(haptics.Recent()[0].preset, HapticPreset::LightImpact);
  // A step advances game time by 1/60 of a second: three steps give 0.05, and the six that follow
  // bring the next plays to 0.15.
  EXPECT_NEAR(haptics.Recent()[0].time, 3.0 / 60, 1e-6);
  EXPECT_EQ(haptics.Recent()[1].preset, HapticPreset::Success);
  EXPECT_NEAR(haptics.Recent()[1].time, 9.0 / 60, 1e-6);
  EXPECT_EQ(haptics.PlayedCount(), 3u);
  EXPECT_EQ(haptics.PlayedCount(HapticPreset::LightImpact), 2u);
  EXPECT_EQ(haptics.PlayedCount(HapticPreset::Failure), 0u);
  ASSERT_EQ(device.felt.size(), 3u);
  EXPECT_EQ(device.felt[1].milliseconds, RumblePattern::Of(HapticPreset::Success).milliseconds);
}

TEST(Haptics, NonePlaysNothingAndANumberThatIsNoPresetIsRefused) {
  World world;
  RecordingDevice device;
  engine::Haptics& haptics = world.engine().haptics();
  haptics.SetDevice(&device);
  // None is a silent no-op. The exact comparison of the error list below proves that it logs
  // nothing, since the single entry belongs to the number 12.
  haptics.Play(HapticPreset::None);
  haptics.Play(static_cast<HapticPreset>(12));
  EXPECT_EQ(haptics.PlayedCount(), 0u);
  EXPECT_TRUE(device.felt.empty());
  EXPECT_EQ(world.log().Errors(),
            std::vector<std::string>{"Haptics: 12 is not a haptic preset (None -1, Selection 0 to SoftImpact 8)"});
}

TEST(Haptics, WithoutADeviceThePlaysAreStillRecordedAndOnlyTheLatestAreKept) {
  World world;
  engine::Haptics& haptics = world.engine().haptics();
  // Ten plays beyond the limit push the oldest records out. The total keeps counting past the
  // limit while the list of recent plays stays at it.
  const std::size_t plays = engine::Haptics::kKeptRecords + 10;
  for (std::size_t i = 0; i < plays; ++i)
    haptics.Play(i % 2 ? HapticPreset::Selection : HapticPreset::HeavyImpact);
  EXPECT_EQ(haptics.PlayedCount(), plays);
  EXPECT_EQ(haptics.Recent().size(), engine::Haptics::kKeptRecords);
  EXPECT_EQ(haptics.Recent().back().preset, HapticPreset::Selection);  // the last play, odd
}

TEST(HapticPreset, EveryPresetHasANameThatReadsBackAndAPatternThatCanBeFelt) {
  // None is -1 and so lies outside this loop, which is why its name is checked separately below. A
  // preset added before Count is covered without changing the test.
  for (int i = 0; i < static_cast<int>(HapticPreset::Count); ++i) {
    const auto preset = static_cast<HapticPreset>(i);
    SCOPED_TRACE(std::string(engine::HapticPresetName(preset)));
    EXPECT_EQ(engine::HapticPresetNamed(engine::HapticPresetName(preset)), preset);
    const RumblePattern pattern = RumblePattern::Of(preset);
    EXPECT_GT(pattern.milliseconds, 0u);
    // The sum is tested because a pattern may drive just one of the two frequencies and still be
    // felt.
    EXPECT_GT(pattern.lowFrequency + pattern.highFrequency, 0.f);
  }
  EXPECT_EQ(engine::HapticPresetNamed("None"), HapticPreset::None);
  EXPECT_EQ(engine::HapticPresetNamed("Buzz"), std::nullopt);
}

}  // namespace

/*
 * Checks how short sound effects are synthesised, found by name and sent to an output. The first
 * tests inspect the raw 16-bit samples of finished clips. The player tests use the player of a
 * world's engine with an output that only notes what it is given. A request for a known sound is
 * recorded even when nothing can be heard, so these tests compare two things: what was requested
 * and what reached the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/SoundOutput.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SoundSynth.h"
#include "support/World.h"

using engine::SoundClip;
using engine::Tone;
using testing_support::World;

namespace {

// Takes the place of a real output and keeps the name and final volume of each clip it receives,
// in order.
struct RecordingOutput : engine::SoundOutput {
  struct Played {
    std::string name;
    float volume;
  };
  std::vector<Played> played;
  bool Play(const SoundClip& clip, float volume) override {
    played.push_back({clip.name, volume});
    return true;
  }
};

int PeakOf(const SoundClip& clip) {
  int peak = 0;
  // Widened to int first, so that -32768 has a positive counterpart. A clip without samples gives
  // a peak of 0.
  for (const std::int16_t sample : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

TEST(SoundBank, TheGameSoundsAreMadeAtStartUpShortAndAudible) {
  const engine::SoundBank bank;
  for (const char* name : {"click", "tick", "chime", "coin", "pop", "buzz"}) {
    SCOPED_TRACE(name);
    const SoundClip* clip = bank.Find(name);
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Seconds(), 0.005);
    EXPECT_LT(clip->Seconds(), 1.0) << "effects are short";
    EXPECT_GT(PeakOf(*clip), 1000) << "not silent";
    EXPECT_LT(std::abs(clip->samples.back()), 200) << "faded out, so it ends without a click";
  }
  EXPECT_LT(PeakOf(*bank.Find("tick")), PeakOf(*bank.Find("chime"))) << "the money tick is the soft one";
  EXPECT_EQ(bank.Find("boom"), nullptr);
}

TEST(SoundSynth, AToneHasItsPitchItsLengthAndStartsAfterItsDelay) {
  const Tone tone{Tone::Wave::Sine, 441, 441, 0.05f, 0.2f, 0.001f, 0, 0.5f};
  const SoundClip clip = engine::SoundSynth::Render("a", std::span<const Tone>(&tone, 1));
  // The delay of 0.05 s counts towards the clip's length: 0.05 + 0.2 = 0.25 s.
  EXPECT_NEAR(clip.Seconds(), 0.25, 0.001);
  const std::size_t start = static_cast<std::size_t>(0.05 * SoundClip::kSampleRate);
  // ASSERT stops at the first sample that is not silent instead of reporting thousands of them.
  for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(clip.samples[i], 0) << "silent before the delay, at " << i;
  int crossings = 0;  // upward zero crossings: one per cycle
  for (std::size_t i = start + 1; i < clip.samples.size(); ++i) crossings += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
  // 441 cycles a second for 0.2 s make 88.2 cycles, so counts from 87 to 90 pass.
  EXPECT_NEAR(crossings, 441 * 0.2, 2);
  EXPECT_NEAR(PeakOf(clip), 0.5 * 32767, 400);
}

TEST(SoundSynth, LoudVoicesTogetherAreClippedToFullScaleNotWrappedAround) {
  // Three square waves at 0.9 add up to 2.7 times full scale. Converted to 16 bits without a
  // limit, such a sum could come out with the wrong size or sign.
  const std::vector<Tone> tones(3, Tone{Tone::Wave::Square, 100, 100, 0, 0.05f, 0, 0, 0.9f});
  const SoundClip clip = engine::SoundSynth::Render("loud", tones);
  EXPECT_EQ(*std::ranges::max_element(clip.samples), 32767);
  EXPECT_EQ(*std::ranges::min_element(clip.samples), -32767);
}

struct SoundPlayerTest : ::testing::Test {
  World world;
  // Refers to the player inside `world`, so `world` must stay declared above it: members are
  // initialised in order of declaration.
  engine::SoundPlayer& sound = world.engine().sound();
  RecordingOutput output;
};

TEST_F(SoundPlayerTest, ARequestIsRecordedAndHeardAtItsVolumeTimesTheMasterVolume) {
  sound.SetOutput(&output);
  ASSERT_TRUE(sound.SetMasterVolume(0.5f));
  world.Step(2);
  EXPECT_TRUE(sound.Play("click", 0.8f));
  EXPECT_TRUE(sound.Play("tick", 3.f));  // clamped to 1
  ASSERT_EQ(output.played.size(), 2u);
  EXPECT_EQ(output.played[0].name, "click");
  // 0.8 times the master volume of 0.5. The second request is clamped from 3 to 1 before the
  // master volume applies, which gives 0.5.
  EXPECT_FLOAT_EQ(output.played[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(output.played[1].volume, 0.5f);
  ASSERT_EQ(sound.Recent().size(), 2u);
  // Two steps of a sixtieth of a second have passed when the requests are made.
  EXPECT_NEAR(sound.Recent()[0].time, 2.0 / 60, 1e-6);
  // The record keeps the clamped request without the master volume, so it reads 1 where the output
  // got 0.5.
  EXPECT_FLOAT_EQ(sound.Recent()[1].volume, 1.f);
  EXPECT_EQ(sound.RequestCount("click"), 1u);
  EXPECT_EQ(sound.HeardCount(), 2u);
}

// Five requests, each silenced by a different cause. Every mute switch is lifted again before the
// next request, so that no cause hides behind another.
TEST_F(SoundPlayerTest, MutedSilentOrWithoutAnOutputRequestsAreRecordedButNotHeard) {
  sound.Play("chime");  // no output attached
  sound.SetOutput(&output);
  sound.SetMuted(true);
  sound.Play("chime");
  sound.SetMuted(false);
  sound.SetPlayerMuted(true);  // the player's own switch, apart from the run's
  sound.Play("chime");
  sound.SetPlayerMuted(false);
  sound.Play("chime", 0);
  ASSERT_TRUE(sound.SetMasterVolume(0));
  sound.Play("chime");
  EXPECT_TRUE(output.played.empty());
  EXPECT_EQ(sound.RequestCount(), 5u);
  EXPECT_EQ(sound.HeardCount(), 0u);
}

// The run's mute and the player's are separate: lifting one leaves the other in force.
TEST_F(SoundPlayerTest, TheRunsMuteAndThePlayersMuteEachSilenceOnTheirOwn) {
  sound.SetOutput(&output);
  struct Case {
    bool run, player, heard;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}}) {
    sound.SetMuted(c.run);
    sound.SetPlayerMuted(c.player);
    // The output is shared by all four cases, so what the last one played must go first.
    output.played.clear();
    sound.Play("pin");
    EXPECT_EQ(output.played.size(), c.heard ? 1u : 0u) << "run muted " << c.run << ", player muted " << c.player;
    EXPECT_EQ(sound.Muted(), c.run);
    EXPECT_EQ(sound.PlayerMuted(), c.player);
  }
}

TEST_F(SoundPlayerTest, AnUnknownSoundIsRefusedWithTheNamesThereAreAndNotRecorded) {
  sound.SetOutput(&output);
  EXPECT_FALSE(sound.Play("boom"));
  EXPECT_EQ(sound.RequestCount(), 0u);
  EXPECT_TRUE(output.played.empty());
  // The full text is compared, so adding or renaming a sound in the bank changes this expectation
  // as well.
  EXPECT_EQ(world.log().Warnings(),
            std::vector<std::string>{"Sound: there is no sound 'boom' (there are click, tick, chime, coin, pop, buzz, pin, purchase, bonus_start, bonus_end, burst)"});
}

TEST_F(SoundPlayerTest, AMasterVolumeOutsideZeroToOneIsRefusedAndTheOldOneKept) {
  // NaN needs its own case: every ordered comparison with it is false, so a check for "below 0 or
  // above 1" alone would let it through.
  for (const float bad : {-0.1f, 1.5f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(sound.SetMasterVolume(bad));
    EXPECT_FLOAT_EQ(sound.MasterVolume(), engine::SoundPlayer::kDefaultMasterVolume);
  }
  EXPECT_EQ(world.log().Errors().size(), 3u);
}

}  // namespace

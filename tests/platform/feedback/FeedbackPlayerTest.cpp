/*
 * Tests the feedback player, which runs a list of steps (sounds, haptics, punches, colour flashes,
 * particles, waits) each time Play is called. The fixture cases fill the step list in code, call
 * Play, advance the world by whole frames of 1/60 s and read the effects from the engine's
 * counters or from the changed objects. They cover timing, overlapping plays, skipped steps,
 * cooldown and inactive players. The file cases write a small project into a temporary folder and
 * load it through the component registry and asset library, so the JSON form of the steps is
 * checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Transform.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/TempFolder.h"
#include "support/World.h"

using engine::Color;
using engine::FeedbackPlayer;
using engine::FeedbackStep;
using engine::FeedbackStepKind;
using engine::HapticPreset;
using engine::Vector3;
using testing_support::World;

namespace {

constexpr int kFramesPerSecond = 60;

// Gives a step with only its kind set. The other fields keep their defaults, and each test sets
// just those it depends on.
FeedbackStep Step(FeedbackStepKind kind) {
  FeedbackStep step;
  step.step = kind;
  return step;
}
FeedbackStep Sound(std::string name) {
  FeedbackStep step = Step(FeedbackStepKind::Sound);
  step.sound = std::move(name);
  return step;
}
FeedbackStep Wait(float seconds) {
  FeedbackStep step = Step(FeedbackStepKind::Wait);
  step.duration = seconds;
  return step;
}

// Members are initialized in the order they are declared, so the world must stay first: the object
// is made from it and the player from the object. The object's name matters too, as the expected
// warnings quote it.
struct FeedbackPlayerTest : ::testing::Test {
  World world;
  engine::GameObject& object = world.Create("Badge");
  FeedbackPlayer* player = object.AddComponent<FeedbackPlayer>();

  // Counts requests made to the engine's sound service, so the tests need no audible output.
  std::uint64_t Sounds(const char* name) { return world.engine().sound().RequestCount(name); }
  std::uint64_t Haptics(HapticPreset preset) { return world.engine().haptics().PlayedCount(preset); }
};

TEST_F(FeedbackPlayerTest, StepsBeforeTheFirstWaitPlayAtOnceAndAWaitHoldsTheRestOnTheGameClock) {
  FeedbackStep haptic = Step(FeedbackStepKind::Haptic);
  haptic.preset = HapticPreset::Success;
  player->steps = {Sound("click"), Wait(0.5f), haptic, Sound("tick")};
  world.Step();
  player->Play();
  EXPECT_EQ(Sounds("click"), 1u) << "inside the Play call";
  EXPECT_EQ(Haptics(HapticPreset::Success), 0u);
  // 29 frames are about 0.483 s, just short of the wait. The two frames stepped afterwards bring
  // it to 31, one past the nominal 30, so rounding in the summed frame times cannot decide the
  // result.
  world.Step(kFramesPerSecond / 2 - 1);
  EXPECT_EQ(Haptics(HapticPreset::Success), 0u) << "the wait is not over";
  world.Step(2);
  EXPECT_EQ(Haptics(HapticPreset::Success), 1u);
  EXPECT_EQ(Sounds("tick"), 1u);
}

TEST_F(FeedbackPlayerTest, PunchesMoveTheTargetAndLeaveItExactlyAtRestEvenWhenPlayedAgainMidway) {
  for (const FeedbackStepKind kind : {FeedbackStepKind::PunchScale, FeedbackStepKind::PunchPosition}) {
    SCOPED_TRACE(kind == FeedbackStepKind::PunchScale ? "scale" : "position");
    engine::Transform& transform = object.transform();
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalPosition({2, 3, 0});
    // Reads whichever property this kind of punch moves, so both kinds share the same checks.
    const auto value = [&] { return kind == FeedbackStepKind::PunchScale ? transform.LocalScale() : transform.LocalPosition(); };
    const Vector3 rest = value();
    FeedbackStep punch = Step(kind);
    punch.punch = {0.5f, 0.5f, 0};
    punch.duration = 0.3f;
    player->steps = {punch};
    player->Play();
    world.Step(5);
    EXPECT_NE(value(), rest) << "punching";
    // Only 5 of the punch's 18 frames have run, so the target is displaced at this moment. Were
    // the displaced value taken as the new rest, the final comparison would fail.
    player->Play();  // a new play while the first punch runs
    world.Step(3);
    EXPECT_NE(value(), rest);
    world.Step(kFramesPerSecond);
    // An exact comparison: the rest value has to be put back as it was, not approached by summing
    // offsets.
    EXPECT_EQ(value(), rest) << "no drift from the overlapping punches";
  }
}

// A flash tints whichever renderer the target has and fades back to the colour it had, even
// when a second flash cuts the first short.
TEST_F(FeedbackPlayerTest, AColourFlashOnEachKindOfRendererFadesBackToItsOwnColour) {
  const Color own{0.2f, 0.4f, 0.6f, 1};
  const Color flash{1, 1, 0, 1};
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> add;
    std::function<Color(engine::GameObject&)> read;
  };
  // Each case pairs a way to add one kind of renderer in its own colour with a way to read that
  // colour back, so the loop needs no knowledge of the renderer type.
  const std::vector<Case> cases = {
      {"sprite", [&](engine::GameObject& o) { o.AddComponent<engine::SpriteRenderer>()->SetColor(own); },
       [](engine::GameObject& o) { return o.GetComponent<engine::SpriteRenderer>()->GetColor(); }},
      {"mesh", [&](engine::GameObject& o) { o.AddComponent<engine::MeshRenderer>()->SetMaterialColor(own); },
       [](engine::GameObject& o) { return o.GetComponent<engine::MeshRenderer>()->material().MainColor(); }},
      {"interface image", [&](engine::GameObject& o) { o.AddComponent<engine::Image>()->SetColor(own); },
       [](engine::GameObject& o) { return o.GetComponent<engine::Image>()->GetColor(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& target = world.Create(c.name);
    c.add(target);
    FeedbackStep step = Step(FeedbackStepKind::ColorFlash);
    // The target is a separate object, while the player stays on the fixture's object.
    step.target = &target;
    step.color = flash;
    step.duration = 0.25f;
    player->steps = {step};
    player->Play();
    EXPECT_EQ(c.read(target), flash) << "at once";
    // 6 of the 15 frames that 0.25 s takes, so the colour must lie strictly between the flash and
    // its own.
    world.Step(6);
    const Color midway = c.read(target);
    EXPECT_NE(midway, flash);
    EXPECT_NE(midway, own);
    // Restarts the flash from a half-faded colour. The 30 frames that follow are twice its length,
    // enough for the fade to finish.
    player->Play();
    EXPECT_EQ(c.read(target), flash);
    world.Step(kFramesPerSecond / 2);
    EXPECT_EQ(c.read(target), own) << "back to its own colour, not to where the first flash was cut";
  }
}

TEST_F(FeedbackPlayerTest, ParticlesComeFromTheNamedSystemOrTheTargetsOwn) {
  auto* own = object.AddComponent<engine::ParticleSystem>();
  // Keeps the system from playing by itself, so the counts at the end come from the steps alone.
  own->SetPlayOnAwake(false);
  engine::GameObject& sparks = world.Create("Sparks");
  auto* named = sparks.AddComponent<engine::ParticleSystem>();
  named->SetPlayOnAwake(false);
  FeedbackStep fromOwn = Step(FeedbackStepKind::EmitParticles);
  fromOwn.count = 7;
  // The copy names its system directly; the first step names neither a system nor a target and
  // falls back to the player's own object.
  FeedbackStep fromNamed = fromOwn;
  fromNamed.particles = named;
  fromNamed.count = 12;
  player->steps = {fromOwn, fromNamed};
  world.Step();
  player->Play();
  // No frame is stepped after Play, so the particles must exist by the time the call returns.
  EXPECT_EQ(own->ParticleCount(), 7u);
  EXPECT_EQ(named->ParticleCount(), 12u);
}

TEST_F(FeedbackPlayerTest, AStepThatCannotBeCarriedOutIsSkippedWithAWarningAndTheRestPlay) {
  engine::GameObject& gone = world.Create("Gone");
  FeedbackStep punch = Step(FeedbackStepKind::PunchScale);
  punch.target = &gone;
  // The first three steps fail for different reasons: no particle system to be found, a sound
  // missing from the bank, and a destroyed target. The last one shows that the list is still
  // worked through to its end.
  player->steps = {Step(FeedbackStepKind::EmitParticles), Sound("boom"), punch, Sound("pop")};
  // Destroyed after the step took its reference, so the player has to notice at play time that the
  // target no longer exists.
  engine::DestroyImmediate(&gone);
  player->Play();
  EXPECT_EQ(Sounds("pop"), 1u);
  const std::vector<std::string> warnings = world.log().Warnings();
  ASSERT_EQ(warnings.size(), 4u) << "the unknown sound warns twice: the bank, then the player";
  EXPECT_EQ(warnings[0],
            "FeedbackPlayer on 'Badge': step 0 (EmitParticles) skipped: it has no particle system (set 'particles', "
            "or a target that has one)");
  // Index 1 is left out above because it holds the bank's own warning. The player's warnings count
  // steps from 0.
  EXPECT_EQ(warnings[2], "FeedbackPlayer on 'Badge': step 1 (Sound) skipped: its sound 'boom' is not in the bank");
  EXPECT_EQ(warnings[3], "FeedbackPlayer on 'Badge': step 2 (PunchScale) skipped: its target is gone");
}

TEST_F(FeedbackPlayerTest, PlaysInsideTheCooldownAreDroppedOnTheScaledClock) {
  player->steps = {Sound("tick")};
  player->cooldown = 0.2f;
  world.Step();
  player->Play();
  // Falls in the same instant as the first play and is the first of the two dropped.
  player->Play();
  world.Step(6);  // 0.1 s
  player->Play();
  world.Step(7);  // past 0.2 s since the first
  // 13 frames, about 0.217 s, after the first play, but only about 0.117 s after the one just
  // dropped. It plays, so a dropped call does not restart the cooldown.
  player->Play();
  EXPECT_EQ(Sounds("tick"), 2u);
  EXPECT_EQ(player->Dropped(), 2u);
  engine::Time::SetScale(4);
  // Measured in unscaled time this would be only about 0.067 s, still inside the cooldown.
  world.Step(4);  // 0.27 game seconds in a fifteenth of a real second
  player->Play();
  engine::Time::SetScale(1);
  EXPECT_EQ(Sounds("tick"), 3u);
}

TEST_F(FeedbackPlayerTest, AnInactiveOrDisabledPlayerDoesNotPlay) {
  player->steps = {Sound("click")};
  player->SetEnabled(false);
  player->Play();
  player->SetEnabled(true);
  // The component is enabled again first, so the second refusal is due to the inactive object
  // alone.
  object.SetActive(false);
  player->Play();
  EXPECT_EQ(Sounds("click"), 0u);
  EXPECT_EQ(player->Plays(), 0u);
}

// The authored form, read through the registry as scene files are.
TEST(FeedbackPlayerFile, StepsAreAuthoredInJsonWithReferencesAndNamedKinds) {
  engine::ComponentRegistry registry;
  // The registry must know the component types before the library reads a scene that names them.
  engine::RegisterPlatformComponents(registry);
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "scenes");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // library opens it.
  std::ofstream(folder / "build.json") << R"({"scenes": ["Main"]})";
  // References use the ids, not the display names: "object" gives a whole object, while
  // "component" gives the object whose component is wanted.
  std::ofstream(folder / "scenes/Main.json") << R"({"objects": [
    {"id": "sparks", "name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
    {"id": "label", "name": "Label", "components": [{"type": "SpriteRenderer", "color": "#336699"}]},
    {"id": "fx", "name": "FX", "components": [
      {"type": "FeedbackPlayer", "cooldown": 0.25, "steps": [
        {"step": "PunchScale", "punch": [0.2, 0.2, 0], "duration": 0.3, "vibrato": 6, "elasticity": 0.5},
        {"step": "ColorFlash", "target": {"object": "label"}, "color": "#FFE066"},
        {"step": "EmitParticles", "particles": {"component": "sparks"}, "count": 5},
        {"step": "Haptic", "preset": "RigidImpact"},
        {"step": "Wait", "duration": 0.1},
        {"step": "Sound", "sound": "coin", "volume": 0.5}]}]}
  ]})";
  engine::AssetLibrary library(registry, folder.Path());
  World world;
  ASSERT_TRUE(library.InstallBuildList(world.engine()));
  // Index 0 is the first entry of the build list, here Main.
  ASSERT_TRUE(world.engine().LoadSceneNow(0)) << ::testing::PrintToString(world.log().Errors());
  auto* player = world.scene().FindObject("FX")->GetComponent<FeedbackPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->steps.size(), 6u);
  EXPECT_FLOAT_EQ(player->cooldown, 0.25f);
  EXPECT_EQ(player->steps[0].vibrato, 6);
  EXPECT_EQ(player->steps[1].target.Get(), world.scene().FindObject("Label"));
  EXPECT_EQ(player->steps[3].preset, HapticPreset::RigidImpact);
  EXPECT_EQ(player->steps[5].sound, "coin");

  world.Step();
  player->Play();
  // Five steps come before the sound, and the wait is the last of them, so particles and haptic
  // are due inside the Play call.
  EXPECT_EQ(world.scene().FindObject("Sparks")->GetComponent<engine::ParticleSystem>()->ParticleCount(), 5u);
  EXPECT_EQ(world.engine().haptics().PlayedCount(HapticPreset::RigidImpact), 1u);
  // 12 frames are 0.2 s, well past the 0.1 s wait that holds back the sound.
  world.Step(kFramesPerSecond / 5);
  EXPECT_EQ(world.engine().sound().RequestCount("coin"), 1u);
}

// A misspelt kind must make the whole load fail, not just drop the step. The check looks for the
// message among all logged errors, so further errors may accompany it.
TEST(FeedbackPlayerFile, AStepKindThatDoesNotExistIsALoadErrorNamingIt) {
  engine::ComponentRegistry registry;
  engine::RegisterPlatformComponents(registry);
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "build.json") << R"({"scenes": ["Main"]})";
  std::ofstream(folder / "scenes/Main.json")
      << R"({"objects": [{"name": "FX", "components": [{"type": "FeedbackPlayer", "steps": [{"step": "Shake"}]}]}]})";
  engine::AssetLibrary library(registry, folder.Path());
  World world;
  ASSERT_TRUE(library.InstallBuildList(world.engine()));
  EXPECT_FALSE(world.engine().LoadSceneNow(0));
  const std::vector<std::string> errors = world.log().Errors();
  EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& e) {
    return e.find("FeedbackStepKind has no member 'Shake'") != std::string::npos;
  })) << ::testing::PrintToString(errors);
}

}  // namespace

/*
 * Drives an Animator with small clips and checks its parameters, clip choice, looping and refusal
 * of bad clips. The clips are handed over with SetClips, or read from scene text in the last test.
 * Time passes through Advance, or through world steps where the enabled state matters, and the
 * result is read from transforms and CurrentClip. The clips made by Slide move x from 0 to 2 in
 * one second, so x is twice the clip time and shows how far the clip has played.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/PlatformComponents.h"
#include "support/World.h"

namespace {

using engine::AnimationClip;
using engine::AnimationKeyframe;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorParameter;
using engine::AnimatorParameterType;
using engine::Vector3;

// The empty track path addresses the animator's own object, which is why X() can read the result
// there. The keys set a position and leave the other two values unset. Without conditions the clip
// can play whatever the parameters are.
AnimationClip Slide(std::string name, bool loop, std::vector<AnimatorCondition> conditions = {}) {
  AnimationKeyframe start{0, Vector3(0, 0, 0), std::nullopt, std::nullopt};
  AnimationKeyframe end{1, Vector3(2, 0, 0), std::nullopt, std::nullopt};
  return {std::move(name), loop, {AnimationTrack{"", {start, end}}}, std::move(conditions)};
}

class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture() : animator(*world.Create("Puppet").AddComponent<Animator>()) {
    // A declared value is a number for every type: 1 makes the bool true, and 0 leaves the trigger
    // unset.
    animator.SetParameters({{"speed", AnimatorParameterType::Float, 0},
                            {"lives", AnimatorParameterType::Int, 3},
                            {"grounded", AnimatorParameterType::Bool, 1},
                            {"jump", AnimatorParameterType::Trigger, 0}});
  }
  float X() { return animator.transform().LocalPosition().x; }

  testing_support::World world;
  Animator& animator;
};

TEST_F(AnimatorFixture, ParametersStartAtTheirDeclaredValuesAndRefuseTheWrongKind) {
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0);
  EXPECT_EQ(animator.GetInteger("lives"), 3);
  EXPECT_TRUE(animator.GetBool("grounded"));
  EXPECT_FALSE(animator.IsTriggerSet("jump"));
  animator.SetFloat("speed", 2.5f);
  animator.SetInteger("lives", -1);
  animator.SetBool("grounded", false);
  animator.SetTrigger("jump");
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("lives"), -1);
  EXPECT_FALSE(animator.GetBool("grounded"));
  EXPECT_TRUE(animator.IsTriggerSet("jump"));
  animator.ResetTrigger("jump");
  EXPECT_FALSE(animator.IsTriggerSet("jump"));
  EXPECT_TRUE(world.log().Warnings().empty());

  // Each of these three calls names a missing parameter or one of another type. It must change
  // nothing and log one warning, in call order, so index 1 below belongs to the SetBool call.
  animator.SetFloat("lives", 1);   // an int
  animator.SetBool("missing", true);
  animator.SetTrigger("speed");    // a float
  EXPECT_EQ(animator.GetInteger("lives"), -1) << "unchanged";
  ASSERT_EQ(world.log().Warnings().size(), 3u);
  EXPECT_EQ(world.log().Warnings()[1], "SetBool: the Animator on 'Puppet' has no bool parameter named 'missing'");
}

TEST_F(AnimatorFixture, ALoopedClipWrapsAndAClipPlayedOnceHoldsItsLastKey) {
  struct Case {
    bool loop;
    float seconds;
    float x;
  };
  // A looped clip takes the time modulo its one second: 2.75 s becomes 0.75 s, so x is 1.5. A clip
  // played once stops at its end: 3 s counts as 1 s, so x is 2.
  for (const Case c : {Case{true, 0.25f, 0.5f}, Case{true, 1.5f, 1.f}, Case{true, 2.75f, 1.5f}, Case{false, 0.5f, 1.f},
                       Case{false, 3.f, 2.f}}) {
    // Setting the clips starts the time again from zero. Otherwise the second case would stand at
    // 0.25 + 1.5 = 1.75 s and give 1.5 instead of 1.
    animator.SetClips({Slide("Slide", c.loop)});
    animator.Advance(c.seconds);
    EXPECT_NEAR(X(), c.x, 1e-4f) << (c.loop ? "looped" : "once") << " after " << c.seconds << " s";
  }
}

TEST_F(AnimatorFixture, ParametersChooseTheClip) {
  // Idle has no conditions and plays when no other clip qualifies, even though it comes first in
  // the list. Walk needs a speed above 0.1.
  animator.SetClips({Slide("Idle", true), Slide("Walk", true, {{"speed", AnimatorConditionMode::Greater, 0.1f}}),
                     Slide("Jump", false, {{"jump", AnimatorConditionMode::If, 0}})});
  struct Step {
    const char* set;  // what the test changes before the frame
    float seconds;
    std::string_view clip;
  };
  // Jump lasts 1 s and is advanced by 0.1, 0.5 and 0.6 s, 1.2 s in total. It is still current in
  // the frame that passes its end and gives way to Idle in the next. Its trigger was cleared at
  // the start, so what holds it is that it has not yet finished.
  const std::vector<Step> steps = {{"", 0.1f, "Idle"},       {"walk", 0.1f, "Walk"}, {"", 0.5f, "Walk"},
                                   {"stop", 0.1f, "Idle"},    {"jump", 0.1f, "Jump"}, {"", 0.5f, "Jump"},
                                   {"", 0.6f, "Jump"},        {"", 0.1f, "Idle"}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string set = steps[i].set;
    if (set == "walk") animator.SetFloat("speed", 1);
    if (set == "stop") animator.SetFloat("speed", 0);
    if (set == "jump") animator.SetTrigger("jump");
    animator.Advance(steps[i].seconds);
    EXPECT_EQ(animator.CurrentClip(), steps[i].clip) << "step " << i;
    if (set == "jump") {
      EXPECT_FALSE(animator.IsTriggerSet("jump")) << "the clip it started cleared it";
    }
  }
}

TEST_F(AnimatorFixture, ADisabledAnimatorLeavesItsObjectAlone) {
  animator.SetClips({Slide("Slide", true)});
  // 15 frames are about 0.25 s, which puts x near 0.5; the check below is looser than that.
  world.Step(15);
  const float moved = X();
  EXPECT_GT(moved, 0.3f);
  animator.SetEnabled(false);
  // -7 lies outside the clip's range of 0 to 2, so a single write by the disabled animator would
  // show. Once it is enabled again, one frame is enough to bring x back into the range.
  animator.transform().SetLocalPosition({-7, 0, 0});
  world.Step(15);
  EXPECT_FLOAT_EQ(X(), -7);
  animator.SetEnabled(true);
  world.Step(1);
  EXPECT_GT(X(), 0.f);
}

TEST_F(AnimatorFixture, BadClipsAreRefusedWithAnErrorNamingTheClip) {
  animator.SetClips({Slide("Good", true)});
  AnimationClip backwards = Slide("Backwards", true);
  // Swapping the two times makes the keys run from 1 down to 0, and keys must not go back in time.
  std::swap(backwards.tracks[0].keys[0].time, backwards.tracks[0].keys[1].time);
  // The first clip of this list is valid, but one bad clip refuses the whole call: Fine is not
  // taken either, and Good stays.
  animator.SetClips({Slide("Fine", true), backwards});
  ASSERT_EQ(world.log().Errors().size(), 1u);
  EXPECT_NE(world.log().Errors()[0].find("'Backwards'"), std::string::npos);
  ASSERT_EQ(animator.Clips().size(), 1u);
  EXPECT_EQ(animator.Clips()[0].name, "Good") << "the clips it had are kept";
}

TEST(AnimatorFile, ClipsOfChildrenAreAuthoredInASceneFile) {
  engine::ComponentRegistry registry;
  // The component types must be registered before the reader meets their names in the text.
  engine::RegisterPlatformComponents(registry);
  testing_support::World world;
  engine::ObjectTreeReader(registry, nullptr)
      .Read(engine::ParseJsonText(R"({"objects": [
        {"name": "Robot", "components": [
          {"type": "Animator", "speed": 2,
           "parameters": [{"name": "wave", "type": "Bool", "defaultValue": 1}],
           "clips": [
             {"name": "Still", "tracks": []},
             {"name": "Wave", "loop": false,
              "conditions": [{"parameter": "wave", "mode": "If"}],
              "tracks": [{"path": "Arm/Hand", "keys": [{"time": 0, "rotation": [0, 0, 0], "scale": [1, 1, 1]},
                                                       {"time": 1, "rotation": [0, 0, 90], "scale": [2, 2, 2]}]}]}]}],
         "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}
      ]})"),
            engine::ObjectTreeReader::Shape::Scene)
      ->Build(world.scene());
  auto* animator = world.scene().FindObject("Robot")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  animator->Advance(0.25f);  // x speed 2: half way
  // The wave parameter defaults to 1, so Wave meets its condition without a SetBool call and is
  // chosen over Still, which has none.
  EXPECT_EQ(animator->CurrentClip(), "Wave");
  // The track path "Arm/Hand" leads from Robot through the names of its children to a grandchild.
  // Half way between the keys, the rotation is 45 of 90 degrees and the scale is 1.5, between 1
  // and 2.
  const engine::Transform& hand = world.scene().FindObject("Hand")->transform();
  EXPECT_NEAR(hand.LocalEulerAngles().z, 45, 1e-3f);
  EXPECT_NEAR(hand.LocalScale().x, 1.5f, 1e-5f);
}

}  // namespace

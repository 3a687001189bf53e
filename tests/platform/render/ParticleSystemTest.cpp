/*
 * Drives particle systems frame by frame in a small test world and checks how particles are
 * emitted, aged, moved, coloured and removed. Emission comes either from Emit() at once or from a
 * rate while the system plays, and the maximum limits both. Stepping the world advances the live
 * list with scaled game time, and Particles(), GetParticles() and SetParticles() expose that list
 * between frames. Most expected numbers follow from a frame of 1/60 s.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/Time.h"
#include "platform/random/Random.h"
#include "platform/render/ParticleSystem.h"
#include "support/World.h"

using engine::Color;
using engine::Particle;
using engine::ParticleSystem;
using engine::Vector3;
using testing_support::World;

namespace {

constexpr float kFrame = 1.0f / 60;

// A silent system: it emits only when told to and particles fly in a straight line.
struct Sparks {
  // The world must be declared first: the system is created in it, and the reference is valid only
  // while the world keeps the object.
  World world;
  ParticleSystem& system = *world.Create("sparks").AddComponent<ParticleSystem>();

  Sparks() {
    system.SetPlayOnAwake(false);
    system.SetStartLifetime(1);
  }
};

// Start and remaining lifetime are set equal, so the particle begins at age zero; a lifetime of 0
// makes one that dies on the next step.
Particle Make(Vector3 position, Vector3 velocity, float lifetime) {
  Particle p;
  p.position = position;
  p.velocity = velocity;
  p.startLifetime = lifetime;
  p.remainingLifetime = lifetime;
  return p;
}

TEST(ParticleSystem, EmissionBeyondTheMaximumIsDropped) {
  Sparks s;
  s.system.SetMaxParticles(5);
  EXPECT_EQ(s.system.Emit(3), 3);
  // Three of five places are taken, so only two of the four fit. Emit() returns the number really
  // added, not the number asked for.
  EXPECT_EQ(s.system.Emit(4), 2);
  EXPECT_EQ(s.system.Emit(1), 0);
  EXPECT_EQ(s.system.ParticleCount(), 5u);

  // Emission over time is capped the same way: 600 per second would be 10 per frame.
  s.system.Clear();
  s.system.SetEmissionRate(600);
  s.system.Play();
  s.world.Step(3);
  EXPECT_EQ(s.system.ParticleCount(), 5u);

  // Lowering the maximum drops the excess at once.
  s.system.SetMaxParticles(2);
  EXPECT_EQ(s.system.ParticleCount(), 2u);
}

TEST(ParticleSystem, LifetimesCountDownWithScaledTimeAndParticlesDie) {
  Sparks s;
  s.system.SetStartLifetime(0.1f);
  s.system.Emit(2);
  engine::Time::SetScale(0.5f);  // each frame is 1/120 s of game time

  // Six frames of 1/120 s make 0.05 s, half of the 0.1 s lifetime.
  s.world.Step(6);
  ASSERT_EQ(s.system.ParticleCount(), 2u);
  EXPECT_NEAR(s.system.Particles()[0].remainingLifetime, 0.1f - 6 * kFrame / 2, 1e-5f);
  EXPECT_NEAR(s.system.Particles()[0].AgeFraction(), 0.5f, 1e-4f);

  engine::Time::SetScale(0);  // paused: nothing ages
  s.world.Step(100);
  EXPECT_EQ(s.system.ParticleCount(), 2u);

  engine::Time::SetScale(0.5f);
  s.world.Step(5);
  EXPECT_EQ(s.system.ParticleCount(), 2u) << "11/120 s is still short of 0.1 s";
  // Two frames bring the total to 13/120 s, clearly past 0.1 s. Stopping at 12/120 would leave the
  // result to float rounding.
  s.world.Step(2);
  EXPECT_EQ(s.system.ParticleCount(), 0u);
}

TEST(ParticleSystem, SetParticlesChangesWhatIsSimulated) {
  Sparks s;
  s.system.Emit(4);
  const std::array<Particle, 2> given = {Make({0, 0, 0}, {6, 0, 0}, 1),
                                         Make({5, 5, 0}, {0, 0, 0}, 0)};
  // Replaces the list instead of adding to it: the four particles emitted before are gone, as the
  // count below shows.
  s.system.SetParticles(given);
  s.system.SetGravityModifier(1);

  s.world.Step();

  // The one with no lifetime left died; the other moved and fell under gravity.
  std::array<Particle, 4> out{};
  // The buffer has room for four, but the return value tells how many entries were filled; the
  // rest keep their defaults.
  ASSERT_EQ(s.system.GetParticles(out), 1u);
  EXPECT_NEAR(out[0].velocity.y, -9.81f * kFrame, 1e-5f);
  EXPECT_NEAR(out[0].position.x, 6 * kFrame, 1e-5f);
  // Velocity is updated before position, so the first frame already falls by 9.81 / 60 / 60, about
  // 0.0027. The opposite order would leave y at 0 here.
  EXPECT_NEAR(out[0].position.y, -9.81f * kFrame * kFrame, 1e-6f);
  EXPECT_NEAR(out[0].remainingLifetime, 1 - kFrame, 1e-5f);

  // Reading changes nothing; writing back a changed copy does.
  out[0].velocity = {0, 0, 0};
  out[0].remainingLifetime = 5;
  s.system.SetGravityModifier(0);
  // Only the first entry is passed, since the other three in the array are not live particles.
  s.system.SetParticles(std::span<const Particle>(out.data(), 1));
  const Vector3 before = s.system.Particles()[0].position;
  s.world.Step(10);
  ASSERT_EQ(s.system.ParticleCount(), 1u);
  // With no velocity and no gravity the position must stay exactly equal, so no tolerance is used.
  EXPECT_EQ(s.system.Particles()[0].position, before);
}

TEST(ParticleSystem, AWarmSystemKeepsItsParticleStorageWhileParticlesComeAndGo) {
  Sparks s;
  s.system.SetMaxParticles(50);
  s.system.SetStartLifetime(0.2f, 0.5f);
  // Five particles a frame with lifetimes averaging 0.35 s would keep about 105 alive, twice the
  // maximum of 50.
  s.system.SetEmissionRate(300);  // outruns the maximum: the list stays full and churns
  // One particle makes sure there is storage to point at before the address is taken.
  s.system.Emit(1);
  const Particle* storage = s.system.Particles().data();
  s.system.Play();
  for (int frame = 0; frame < 120; ++frame) {
    s.world.Step();
    ASSERT_EQ(s.system.Particles().data(), storage) << "reallocated at frame " << frame;
  }
}

TEST(ParticleSystem, SettingMoreParticlesThanTheMaximumKeepsTheFirstAndWarns) {
  Sparks s;
  s.system.SetMaxParticles(1);
  const std::array<Particle, 2> given = {Make({1, 0, 0}, {}, 1), Make({2, 0, 0}, {}, 1)};
  s.system.SetParticles(given);
  ASSERT_EQ(s.system.ParticleCount(), 1u);
  // The x values 1 and 2 tell the two apart, so this shows that the excess is cut from the end.
  EXPECT_EQ(s.system.Particles()[0].position.x, 1);
  EXPECT_EQ(s.world.log().Warnings().size(), 1u);
}

// A frame after a long pause owes a looping system more particles than it holds (more than an
// int counts, or more than a float does): it fills up, logs nothing, and plays on at its rate.
TEST(ParticleSystem, AFrameLongerThanTheSystemCanFillEmitsWhatFitsAndPlaysOnAfter) {
  // At 600 a second the first length owes 6e11 particles, beyond an int, and the second 1.8e41,
  // beyond the largest float. Converting such a number to an int unchecked is undefined behaviour,
  // so the limit has to apply before any conversion.
  for (float seconds : {1e9f, 3e38f}) {
    SCOPED_TRACE(seconds);
    Sparks s;
    s.system.SetMaxParticles(50);
    s.system.SetEmissionRate(600);  // ten a frame
    s.system.Play();
    s.world.Step(1);
    s.world.engine().Frame(seconds);
    EXPECT_EQ(s.system.ParticleCount(), 50u);
    s.system.Clear();
    s.world.Step(1);
    // Exactly one frame's worth after the clear: what the long frame could not place is not
    // carried over as a debt.
    EXPECT_EQ(s.system.ParticleCount(), 10u);
    EXPECT_TRUE(s.world.log().Errors().empty()) << s.world.log().Errors().front();
  }
}

TEST(ParticleSystem, StopEndsEmissionAndOptionallyClears) {
  Sparks s;
  s.system.SetEmissionRate(60);  // one per frame
  s.system.Play();
  // Start lifetime is 1 s, or sixty frames, so none of the particles dies of age during the twenty
  // frames of this test.
  s.world.Step(10);
  EXPECT_TRUE(s.system.IsPlaying());
  EXPECT_EQ(s.system.ParticleCount(), 10u);

  s.system.Stop();
  s.world.Step(10);
  EXPECT_FALSE(s.system.IsPlaying());
  EXPECT_EQ(s.system.ParticleCount(), 10u) << "stopping keeps the live particles";
  // Done means both stopped and empty; live particles alone keep the system from being done.
  EXPECT_FALSE(s.system.IsDone());

  s.system.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(s.system.ParticleCount(), 0u);
  EXPECT_TRUE(s.system.IsDone());
}

TEST(ParticleSystem, ANonLoopingSystemStopsEmittingAfterItsDuration) {
  Sparks s;
  s.system.SetEmissionRate(60);
  s.system.SetLooping(false);
  s.system.SetDuration(0.255f);  // fifteen frames and a third
  s.system.Play();
  s.world.Step(30);
  EXPECT_FALSE(s.system.IsPlaying());
  // 0.255 s at 60 a second is 15.3, and the part of a particle left over is not emitted. Thirty
  // frames are only half the lifetime, so none has died either.
  EXPECT_EQ(s.system.ParticleCount(), 15u);
}

TEST(ParticleSystem, PlaysOnItsFirstFrameWhenSetToAndComesBackEmptyFromAPool) {
  World world;
  auto& system = *world.Create("burst").AddComponent<ParticleSystem>();
  system.SetEmissionRate(60);
  system.SetStartLifetime(10);
  // Adding the component does not start it yet; playing begins with the first step, which leaves
  // time to configure it.
  EXPECT_FALSE(system.IsPlaying());
  world.Step(3);
  EXPECT_TRUE(system.IsPlaying());
  EXPECT_EQ(system.ParticleCount(), 3u);

  system.gameObject().SetActive(false);
  // Switching the object off empties the list at once, without waiting for a frame.
  EXPECT_EQ(system.ParticleCount(), 0u);
  system.gameObject().SetActive(true);
  world.Step();
  EXPECT_TRUE(system.IsPlaying());
  // One particle after one frame shows that the system started afresh, with nothing left from
  // before it was switched off.
  EXPECT_EQ(system.ParticleCount(), 1u);
}

TEST(ParticleSystem, ASeededSystemRepeatsItselfAndLeavesTheGameRandomSequenceAlone) {
  World world;
  // Each call makes a new system, so equal results can come only from the seed and not from state
  // left by an earlier run.
  auto emitFrom = [&world](std::uint64_t seed) {
    auto& system = *world.Create().AddComponent<ParticleSystem>();
    system.SetPlayOnAwake(false);
    system.SetStartSpeed(1, 3);
    system.SetStartSize(0.1f, 0.5f);
    system.SetRandomSeed(seed);
    system.Emit(8);
    std::vector<Particle> out(8);
    system.GetParticles(out);
    return out;
  };
  // Notes the first draw after seeding and then seeds again. If emitting took even one number from
  // the shared sequence, the draw after the three systems would differ.
  engine::Random::Seed(42);
  const float expectedDraw = engine::Random::Value();
  engine::Random::Seed(42);

  const std::vector<Particle> a = emitFrom(7);
  const std::vector<Particle> b = emitFrom(7);
  const std::vector<Particle> c = emitFrom(8);

  EXPECT_EQ(engine::Random::Value(), expectedDraw);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
    EXPECT_EQ(a[i].size, b[i].size) << i;
  }
  EXPECT_NE(a[0].velocity, c[0].velocity);
}

TEST(ParticleSystem, WorldSpaceParticlesStartAtTheObjectAndStayBehindWhenItMoves) {
  Sparks s;
  s.system.SetSimulationSpace(ParticleSystem::SimulationSpace::World);
  s.system.SetStartSpeed(0);
  s.system.transform().SetPosition({3, 4, 0});
  s.system.Emit(1);
  // The object moves after the emission. A position kept relative to it would follow to the new
  // place; with zero speed the particle must stay exactly at 3, 4.
  s.system.transform().SetPosition({-10, 0, 0});
  s.world.Step();
  EXPECT_EQ(s.system.Particles()[0].position, (Vector3{3, 4, 0}));
}

TEST(ParticleSystem, ColourOverLifetimeMultipliesTheStartColour) {
  Sparks s;
  s.system.SetStartColor({1, 0.5f, 1, 1});
  s.system.SetColorOverLifetime(engine::Gradient::Between({1, 1, 1, 1}, {0, 1, 1, 0}));
  s.system.SetStartLifetime(0.5f);
  s.system.Emit(1);
  // Advances this system directly, without a world frame, to half of its lifetime. The gradient
  // gives (0.5, 1, 1, 0.5) there, and multiplied by the start colour (1, 0.5, 1, 1) that makes
  // (0.5, 0.5, 1, 0.5).
  s.system.Simulate(0.25f);
  const Color c = s.system.Particles()[0].color;
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST(ParticleSystem, BadSettingsAreRefusedWithAnErrorAndTheOldValueKept) {
  Sparks s;
  EXPECT_FALSE(s.system.SetStartLifetime(0));
  EXPECT_FALSE(s.system.SetStartLifetime(2, 1));
  EXPECT_FALSE(s.system.SetEmissionRate(-1));
  EXPECT_FALSE(s.system.SetMaxParticles(-1));
  EXPECT_EQ(s.system.Emit(-3), 0);
  // The minimum of 1 comes from the Sparks constructor; the rate of 10 and the maximum of 1000 are
  // the values a new system starts with.
  EXPECT_EQ(s.system.StartLifetime().min, 1);
  EXPECT_EQ(s.system.EmissionRate(), 10);
  EXPECT_EQ(s.system.MaxParticles(), 1000);
  // One error for each of the five refused calls.
  EXPECT_EQ(s.world.log().Errors().size(), 5u);
}

}  // namespace

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Gradient.h"
#include "platform/render/Particle.h"

namespace engine {

// Emits and moves particles (sparks on a peg hit, confetti on a jackpot); a renderer draws
// Particles() later. Each frame, in its per-frame hook with the scaled delta, particles age and
// die, fall by gravity x gravity modifier, take their colour over lifetime, then new particles
// are emitted at the emission rate while the system plays. Emit adds a burst at any time. The
// count never passes the maximum: emission beyond it is dropped.
//
// Memory: the particle list is reserved to the maximum count on first emission, so a warm
// system allocates nothing per frame. Randomness comes from the system's own generator, so
// effects never shift the game's random sequence (Random), and a seeded system repeats itself.
//
// A system plays by itself on its first frame when play on awake is set (the default), so its
// settings can be made right after it is added. Disabling it stops it and clears its particles
// (a pooled effect comes back empty); enabling it again replays it when play on awake is set.
class ParticleSystem : public Component {
 public:
  enum class SimulationSpace {
    Local,  // particles move with the object: positions are relative to it
    World,  // particles stay where they were emitted: positions are world positions
  };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  // A value drawn uniformly between min and max (equal for a constant).
  struct Range {
    float min = 0, max = 0;
  };
  // Per-burst overrides of the start values; unset fields use the system's settings.
  // A position is in simulation space and replaces the emission shape.
  struct EmitParams {
    std::optional<Vector3> position;
    std::optional<Vector3> velocity;
    std::optional<Color> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
  };

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not; returns how many fit under the maximum.
  int Emit(int count);
  int Emit(const EmitParams& params, int count);
  // Emitting over time (Play until Stop, or until the duration ends when not looping).
  bool IsPlaying() const { return emitting_; }
  // Stopped with no particles left: a pooled effect can go back to its pool.
  bool IsDone() const { return !emitting_ && !autoPlayPending_ && particles_.empty(); }
  // Advances the system by `seconds` (the per-frame hook calls it with the scaled delta).
  void Simulate(float seconds);

  std::size_t ParticleCount() const { return particles_.size(); }
  std::span<const Particle> Particles() const { return particles_; }
  // Copies the live particles into `out` (as many as fit); returns how many it copied.
  std::size_t GetParticles(std::span<Particle> out) const;
  // Replaces the live particles (beyond the maximum are dropped, with a warning). Particles
  // given with no remaining lifetime die on the next step.
  void SetParticles(std::span<const Particle> particles);

  int MaxParticles() const { return maxParticles_; }
  // Lowering it below the live count drops the newest particles.
  bool SetMaxParticles(int count);
  float EmissionRate() const { return emissionRate_; }  // particles per second
  bool SetEmissionRate(float perSecond);
  float Duration() const { return duration_; }
  bool SetDuration(float seconds);
  bool Looping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play);

  Range StartLifetime() const { return startLifetime_; }
  bool SetStartLifetime(float seconds) { return SetStartLifetime(seconds, seconds); }
  bool SetStartLifetime(float min, float max);
  Range StartSpeed() const { return startSpeed_; }
  bool SetStartSpeed(float speed) { return SetStartSpeed(speed, speed); }
  bool SetStartSpeed(float min, float max);
  Range StartSize() const { return startSize_; }
  bool SetStartSize(float size) { return SetStartSize(size, size); }
  bool SetStartSize(float min, float max);
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  const std::optional<Gradient>& ColorOverLifetime() const { return colorOverLifetime_; }
  void SetColorOverLifetime(std::optional<Gradient> gradient) {
    colorOverLifetime_ = std::move(gradient);
  }

  float GravityModifier() const { return gravityModifier_; }
  void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
  // Full gravity in units per second squared (world down by default).
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity) { gravity_ = gravity; }
  SimulationSpace GetSimulationSpace() const { return space_; }
  void SetSimulationSpace(SimulationSpace space) { space_ = space; }

  // Emission shape, in the x/y plane: directions within `spreadDegrees` around `direction`
  // (360 for all round), from points within `radius` of the origin.
  Vector3 EmitDirection() const { return direction_; }
  void SetEmitDirection(Vector3 direction);
  float SpreadDegrees() const { return spreadDegrees_; }
  void SetSpreadDegrees(float degrees);
  float ShapeRadius() const { return shapeRadius_; }
  bool SetShapeRadius(float radius);

  // Seeds this system's own generator (by default it is seeded from its creation index).
  void SetRandomSeed(std::uint64_t seed);

  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Age(float seconds);
  void Move(float seconds);
  void EmitOverTime(float seconds);
  void EnsureCapacity();
  Particle MakeParticle(const EmitParams& params);
  float Draw(Range range);
  float NextUnit();

  std::vector<Particle> particles_;
  Range startLifetime_{1, 1};
  Range startSpeed_{1, 1};
  Range startSize_{0.1f, 0.1f};
  Color startColor_ = Color::White();
  std::optional<Gradient> colorOverLifetime_;
  Vector3 gravity_{0, -9.81f, 0};
  Vector3 direction_{0, 1, 0};
  float gravityModifier_ = 0;
  float spreadDegrees_ = 360;
  float shapeRadius_ = 0;
  float emissionRate_ = 10;
  float duration_ = 5;
  float elapsed_ = 0;
  float emissionDebt_ = 0;  // fractional particles owed by the emission rate
  std::uint64_t randomState_ = 0;
  int maxParticles_ = 1000;
  SimulationSpace space_ = SimulationSpace::Local;
  bool looping_ = true;
  bool playOnAwake_ = true;
  bool autoPlayPending_ = false;
  bool emitting_ = false;
  bool seeded_ = false;
};

}  // namespace engine

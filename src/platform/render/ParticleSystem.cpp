/*
 * Simulates a bounded set of particles, stepped once per frame by OnFrame. A step ages and removes
 * particles, moves the survivors, then turns elapsed time into a whole number of new ones. Bursts
 * and timed emission both go through Emit, which cuts the count to the free room and builds each
 * particle with MakeParticle. Randomness comes from one generator state, so results depend on the
 * order of draws. Setters that check their input log an error and keep the old value when they
 * reject it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace engine {

namespace {

constexpr std::uint64_t kDefaultSeed = 0x5eed0f5a4b1e5ull;

// splitmix64: small, fast, and good enough for where a spark flies.
std::uint64_t NextState(std::uint64_t& state) {
  // The increment is odd, so the state runs through all 2^64 values before repeating, and a seed
  // of 0 works too.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Single-value settings pass the same number as min and max. NaN and infinity fail the finite
// tests, and a lowest of -INFINITY with lowestAllowed false means no lower limit.
bool CheckRange(const char* setting, float min, float max, float lowest, bool lowestAllowed) {
  const bool aboveLowest = lowestAllowed ? min >= lowest : min > lowest;
  if (std::isfinite(min) && std::isfinite(max) && min <= max && aboveLowest) return true;
  Log::Error(std::string("ParticleSystem::") + setting + ": " + std::to_string(min) + " to " +
             std::to_string(max) + " is not a valid range (it must be finite, min <= max, min " +
             (lowestAllowed ? ">= " : "> ") + std::to_string(lowest) + ")");
  return false;
}

}  // namespace

void ParticleSystem::Play() {
  // Cleared even when already emitting, so a pending automatic start cannot fire again after a
  // later Stop.
  autoPlayPending_ = false;
  if (emitting_) return;
  emitting_ = true;
  elapsed_ = 0;
  emissionDebt_ = 0;
}

// Live particles age and move on after a plain Stop. Dropping the pending start matters when Stop
// comes before the first frame, which would otherwise call Play.
void ParticleSystem::Stop(StopBehavior behavior) {
  autoPlayPending_ = false;
  emitting_ = false;
  emissionDebt_ = 0;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

int ParticleSystem::Emit(int count) { return Emit(EmitParams{}, count); }

int ParticleSystem::Emit(const EmitParams& params, int count) {
  if (count < 0) {
    Log::Error("ParticleSystem::Emit: cannot emit a negative count (" + std::to_string(count) +
               ") on '" + gameObject().Name() + "'");
    return 0;
  }
  EnsureCapacity();
  // The unsigned subtraction cannot wrap, because Emit, SetParticles and SetMaxParticles all hold
  // the list at or below the maximum. With 980 of 1000 live, a request for 50 emits 20.
  const auto room = static_cast<std::size_t>(maxParticles_) - particles_.size();
  const int emitted = static_cast<int>(std::min(static_cast<std::size_t>(count), room));
  for (int i = 0; i < emitted; ++i) particles_.push_back(MakeParticle(params));
  return emitted;
}

void ParticleSystem::Simulate(float seconds) {
  // The negated test also turns away NaN, which `seconds <= 0` would let through.
  if (!(seconds > 0)) return;  // a paused game (time scale 0) freezes its effects
  // Ageing first frees the places of dead particles for this step's emission and keeps them out of
  // Move. Emitting last leaves new particles at their birth position until the next step.
  Age(seconds);
  Move(seconds);
  EmitOverTime(seconds);
}

void ParticleSystem::Age(float seconds) {
  for (Particle& p : particles_) p.remainingLifetime -= seconds;
  // Erasing keeps the survivors in order, so the oldest stay in front.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Move(float seconds) {
  const Vector3 pull = gravity_ * (gravityModifier_ * seconds);
  for (Particle& p : particles_) {
    // Velocity changes before position, so this step's gravity already counts: from rest, a pull
    // of -9.81 over 0.1 s gives a velocity of -0.981 and a move of -0.0981.
    p.velocity += pull;
    p.position += p.velocity * seconds;
    // Starts from startColor each time, since multiplying into the current colour would compound
    // the gradient. Without a gradient the colour is left as it is.
    if (colorOverLifetime_)
      p.color = Multiply(p.startColor, colorOverLifetime_->Evaluate(p.AgeFraction()));
  }
}

void ParticleSystem::EmitOverTime(float seconds) {
  if (!emitting_) return;
  float emittingFor = seconds;
  // A one-shot system emits only for the time left: with a duration of 5, 4.9 elapsed and a step
  // of 0.2, it emits for 0.1 s.
  if (!looping_) emittingFor = std::min(seconds, std::max(0.0f, duration_ - elapsed_));
  elapsed_ += seconds;
  // The remainder handles a step longer than several loops: 12 s into a duration of 5 becomes 2.
  if (looping_ && elapsed_ >= duration_) elapsed_ = std::fmod(elapsed_, duration_);
  // Carrying the fraction keeps the rate independent of frame length. At 10 per second and 0.016 s
  // steps the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
  emissionDebt_ += emissionRate_ * emittingFor;
  float whole = std::floor(emissionDebt_);
  if (whole <= static_cast<float>(maxParticles_)) {
    emissionDebt_ -= whole;
  } else {
    // A frame after a long pause owes more than the system can hold (even more than an int
    // counts): it fills up, and owes nothing more.
    whole = static_cast<float>(maxParticles_);
    emissionDebt_ = 0;
  }
  // The debt is already paid here, so particles that find no room are dropped, not retried.
  Emit(static_cast<int>(whole));
  if (!looping_ && elapsed_ >= duration_) emitting_ = false;
}

void ParticleSystem::EnsureCapacity() {
  if (particles_.capacity() < static_cast<std::size_t>(maxParticles_))
    particles_.reserve(static_cast<std::size_t>(maxParticles_));
}

Particle ParticleSystem::MakeParticle(const EmitParams& params) {
  Particle p;
  // Always draw the same values in the same order, so overrides do not change the sequence.
  const float spread = spreadDegrees_ * std::numbers::pi_v<float> / 180;
  // Only the x/y angle of the direction counts, not its length. A spread of 90 turns the heading
  // by -45 up to 45 degrees.
  const float heading = std::atan2(direction_.y, direction_.x) + (NextUnit() - 0.5f) * spread;
  const float shapeAngle = NextUnit() * 2 * std::numbers::pi_v<float>;
  // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half the
  // radius, which encloses a quarter of the area.
  const float shapeDistance = shapeRadius_ * std::sqrt(NextUnit());
  const float speed = Draw(startSpeed_);
  const float lifetime = Draw(startLifetime_);
  const float size = Draw(startSize_);

  const Vector3 offset{std::cos(shapeAngle) * shapeDistance, std::sin(shapeAngle) * shapeDistance, 0};
  // Local positions are relative to the object, so their origin is zero. An override replaces
  // origin and offset together.
  const Vector3 origin = space_ == SimulationSpace::World ? transform().Position() : Vector3{};
  p.position = params.position.value_or(origin + offset);
  p.velocity = params.velocity.value_or(Vector3{std::cos(heading), std::sin(heading), 0} * speed);
  p.startLifetime = params.startLifetime.value_or(lifetime);
  p.remainingLifetime = p.startLifetime;
  p.size = params.startSize.value_or(size);
  p.startColor = params.startColor.value_or(startColor_);
  // Set at birth because the particle can be drawn before its first Move.
  p.color = colorOverLifetime_ ? Multiply(p.startColor, colorOverLifetime_->Evaluate(0))
                               : p.startColor;
  return p;
}

float ParticleSystem::Draw(Range range) {
  const float u = NextUnit();
  return range.min + (range.max - range.min) * u;
}

float ParticleSystem::NextUnit() {
  // Seeding waits for the first draw, so a seed set earlier wins. Mixing in the creation index
  // gives systems different sequences.
  if (!seeded_) SetRandomSeed(kDefaultSeed ^ CreationIndex());
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(NextState(randomState_) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::SetRandomSeed(std::uint64_t seed) {
  randomState_ = seed;
  seeded_ = true;
}

std::size_t ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t count = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), count, out.begin());
  return count;
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  std::size_t count = particles.size();
  if (count > static_cast<std::size_t>(maxParticles_)) {
    Log::Warning("ParticleSystem::SetParticles: '" + gameObject().Name() + "' was given " +
                 std::to_string(count) + " particles, more than its maximum of " +
                 std::to_string(maxParticles_) + "; the rest are dropped");
    count = static_cast<std::size_t>(maxParticles_);
  }
  // Assigning a vector from its own elements is not allowed, so this case only shortens the list.
  if (particles.data() == particles_.data()) {  // handed back its own live particles
    particles_.resize(count);
    return;
  }
  EnsureCapacity();
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

bool ParticleSystem::SetMaxParticles(int count) {
  if (count < 0) {
    Log::Error("ParticleSystem::SetMaxParticles: the maximum cannot be negative (" +
               std::to_string(count) + ")");
    return false;
  }
  maxParticles_ = count;
  // Cuts from the back, where Emit appends.
  if (particles_.size() > static_cast<std::size_t>(count))
    particles_.resize(static_cast<std::size_t>(count));
  if (particles_.capacity() > 0) EnsureCapacity();  // stay warm if it already was
  return true;
}

bool ParticleSystem::SetEmissionRate(float perSecond) {
  if (!CheckRange("SetEmissionRate", perSecond, perSecond, 0, true)) return false;
  emissionRate_ = perSecond;
  return true;
}

bool ParticleSystem::SetDuration(float seconds) {
  // Zero is refused because looping takes the elapsed time modulo the duration.
  if (!CheckRange("SetDuration", seconds, seconds, 0, false)) return false;
  duration_ = seconds;
  return true;
}

void ParticleSystem::SetPlayOnAwake(bool play) {
  playOnAwake_ = play;
  if (!play) autoPlayPending_ = false;
}

bool ParticleSystem::SetStartLifetime(float min, float max) {
  // Must be above zero, or particles would die on their first ageing step.
  if (!CheckRange("SetStartLifetime", min, max, 0, false)) return false;
  startLifetime_ = {min, max};
  return true;
}

bool ParticleSystem::SetStartSpeed(float min, float max) {
  if (!CheckRange("SetStartSpeed", min, max, -INFINITY, false)) return false;
  startSpeed_ = {min, max};
  return true;
}

bool ParticleSystem::SetStartSize(float min, float max) {
  if (!CheckRange("SetStartSize", min, max, 0, true)) return false;
  startSize_ = {min, max};
  return true;
}

void ParticleSystem::SetEmitDirection(Vector3 direction) {
  if (direction.x == 0 && direction.y == 0) {
    Log::Error("ParticleSystem::SetEmitDirection: the direction has no x/y part; it stays as it was");
    return;
  }
  direction_ = direction;
}

void ParticleSystem::SetSpreadDegrees(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("ParticleSystem::SetSpreadDegrees: the spread is not a number");
    return;
  }
  spreadDegrees_ = std::clamp(degrees, 0.0f, 360.0f);
}

bool ParticleSystem::SetShapeRadius(float radius) {
  if (!CheckRange("SetShapeRadius", radius, radius, 0, true)) return false;
  shapeRadius_ = radius;
  return true;
}

// Only arms the start; OnFrame performs it, so SetPlayOnAwake(false) can still cancel it before
// then.
void ParticleSystem::OnEnable() { autoPlayPending_ = playOnAwake_; }

void ParticleSystem::OnFrame() {
  if (autoPlayPending_) Play();
  Simulate(Time::Delta());
}

void ParticleSystem::OnDisable() {
  Stop(StopBehavior::StopEmittingAndClear);
}

}  // namespace engine

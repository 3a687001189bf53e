/*
 * Steers the coins of a particle system toward a point on the screen by rewriting their positions
 * after the frame's other work. Burst emits the coins, at once or through a routine; OnAfterFrame
 * copies the live particles into a buffer, moves those old enough and hands them back. The
 * particle buffer and the start points share one index and one size, which EnsureBuffers settles
 * before either is used.
 */
#include "framework/helpers/MoneyFlowController.h"

#include <algorithm>
#include <span>

#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace Core::HelperComponents {

using engine::Vector3;

namespace {
// An all-zero start point marks a slot with no flight yet; a start within about 0.00001 units of
// the origin reads as unset too.
constexpr float kUnsetSquaredLength = 9.9999994e-11f;
}

void MoneyFlowController::OnBeforeFirstFrame() {
  _particleSystem = GetComponent<engine::ParticleSystem>();
  main = engine::Camera::Main();
  if (!_particleSystem) engine::Log::Error("MoneyFlowController needs a ParticleSystem on '" + gameObject().Name() + "'");
}

void MoneyFlowController::Burst(Vector3 startPosition, int numberOfParticles) {
  transform().SetPosition(startPosition);
  if (deltaBetweenEmits <= 0) {
    if (auto* emitter = GetComponent<engine::ParticleSystem>()) emitter->Emit(numberOfParticles);
    return;
  }
  StartRoutine(EmitOneByOne(startPosition, numberOfParticles));
}

engine::Routine MoneyFlowController::EmitOneByOne(Vector3 startPosition, int numberOfParticles) {
  for (int i = 0; i < numberOfParticles; ++i) {
    // Set again for each coin, since the object may have been moved during the wait, for instance
    // by an overlapping Burst.
    transform().SetPosition(startPosition);
    if (auto* emitter = GetComponent<engine::ParticleSystem>()) emitter->Emit(1);
    co_await engine::WaitSeconds{deltaBetweenEmits};
  }
}

void MoneyFlowController::EnsureBuffers() {
  if (!_particleSystem) _particleSystem = GetComponent<engine::ParticleSystem>();
  if (!_particleSystem) return;
  const auto capacity = static_cast<std::size_t>(std::max(0, _particleSystem->MaxParticles()));
  // Growing clears the start points too, so coins already in flight take their current position as
  // a new start.
  if (m_Particles.size() < capacity) {
    m_Particles.assign(capacity, engine::Particle{});
    _startPositions.assign(capacity, Vector3{});
  }
}

// Needs both the camera and the particle system to be set; OnAfterFrame checks them first.
Vector3 MoneyFlowController::AimInSimulationSpace() const {
  const Vector3 world = main->ViewportToWorldPoint({ViewPortAim.x, ViewPortAim.y, planeDistance});
  if (_particleSystem->GetSimulationSpace() == engine::ParticleSystem::SimulationSpace::World) return world;
  return _particleSystem->transform().InverseTransformPoint(world);
}

void MoneyFlowController::OnAfterFrame() {
  EnsureBuffers();
  if (!_particleSystem) return;
  if (!main) main = engine::Camera::Main();
  if (!main) return;
  const std::size_t count = _particleSystem->GetParticles(m_Particles);
  const Vector3 aim = AimInSimulationSpace();
  for (std::size_t i = 0; i < count; ++i) {
    engine::Particle& particle = m_Particles[i];
    const float age = particle.startLifetime - particle.remainingLifetime;
    if (!(age > flowStartLifeTime)) continue;
    Vector3& start = _startPositions[i];
    if (start.SquaredLength() < kUnsetSquaredLength) start = particle.position;
    // With a lifetime of 3 s and a flow start of 1 s, a coin aged 2 s gets t = 0.5. The aim is
    // computed afresh each frame, so the path follows a moving camera.
    const float t = std::clamp((age - flowStartLifeTime) / (particle.startLifetime - flowStartLifeTime), 0.f, 1.f);
    particle.position = start + (aim - start) * t;
    if (particle.remainingLifetime <= kRemoveBeforeEnd) {
      start = Vector3{};
      particle.remainingLifetime = 0;
      ++_coinsArrived;
      // Handlers run inside the loop, before the changed particles are written back below.
      moneyDestroyed.Raise();
    }
  }
  _particleSystem->SetParticles(std::span<const engine::Particle>(m_Particles.data(), count));
}

void MoneyFlowController::Register(engine::ComponentRegistry& registry) {
  registry.Register<MoneyFlowController>("MoneyFlowController")
      .Field("ViewPortAim", &MoneyFlowController::ViewPortAim)
      .Field("flowStartLifeTime", &MoneyFlowController::flowStartLifeTime)
      .Field("planeDistance", &MoneyFlowController::planeDistance)
      .Field("deltaBetweenEmits", &MoneyFlowController::deltaBetweenEmits)
      .Operation("Burst", [](MoneyFlowController& flow, int count) { flow.Burst(flow.transform().Position(), count); });
}

}  // namespace Core::HelperComponents

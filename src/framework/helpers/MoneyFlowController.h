#pragma once

#include <vector>

#include "framework/managers/Singleton.h"
#include "platform/actions/Action.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Particle.h"

namespace engine {
class Camera;
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

namespace Core::HelperComponents {

// Makes money fly to a corner of the screen: Burst emits coin particles from the particle system
// on its own object at a world point; each coin moves as the emitter makes it until it is
// flowStartLifeTime old, then flies in a straight line to the aim (ViewPortAim on the main
// camera, planeDistance in front of it), where it is removed 0.05 s before the end of its life
// and reported through moneyDestroyed, once per coin.
//
// The flight start points belong to slots of the particle buffer, not to particles: when the
// emitter closes a gap left by an ended coin, a younger coin that moves into the slot takes its
// own position as its new start. Runs after all per-frame work, so it overrides the positions
// the emitter computed in the same frame. Buffers are reused from frame to frame and grow only
// with the emitter's maximum count.
class MoneyFlowController : public Singleton<MoneyFlowController> {
 public:
  static constexpr float kRemoveBeforeEnd = 0.05f;

  engine::Vector2 ViewPortAim{0.2f, 0.2f};
  float flowStartLifeTime = 1;
  float planeDistance = 10;
  float deltaBetweenEmits = 1;
  engine::Action<> moneyDestroyed;

  void Burst(engine::Vector3 startPosition, int numberOfParticles);
  // Coins that reached the aim since creation.
  int CoinsArrived() const { return _coinsArrived; }

  void OnBeforeFirstFrame() override;
  void OnAfterFrame() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine EmitOneByOne(engine::Vector3 startPosition, int numberOfParticles);
  void EnsureBuffers();
  engine::Vector3 AimInSimulationSpace() const;

  engine::Ref<engine::ParticleSystem> _particleSystem;
  std::vector<engine::Particle> m_Particles;
  std::vector<engine::Vector3> _startPositions;
  engine::Ref<engine::Camera> main;
  int _coinsArrived = 0;
};

}  // namespace Core::HelperComponents

// Cost of our 3D physics layer over raw Bullet, in a sandbox: 500 and 2,000 bodies (half spheres
// of radius 0.25, half boxes of side 0.5) falling through four staggered rows of 100 static box
// obstacles inside four walls, each body put back at the top when it leaves the bottom.
//
//  - BM_RawBullet: a btDiscreteDynamicsWorld built by hand with the same shapes, masses,
//    frictions, damping and continuous-collision settings, stepped once per fixed step; bodies
//    put back with setWorldTransform;
//  - BM_OurPhysics: the same sandbox as scene objects in an Engine (each body a Rigidbody3D and
//    a collider on one root object, each obstacle and wall a static collider), stepped through
//    Physics3DWorld::Step, so the time includes following transforms, the sub-step rule, reading
//    the contact manifolds into entries and exits, writing poses back and delivering the
//    notifications to every component; bodies put back by moving their transforms;
//  - BM_OursOverRaw: both stepped in turn in one run, reporting each per step and the ratio
//    ours / raw (the target is at most 1.2), against raw Bullet at its defaults and against raw
//    Bullet with the world settings our layer chooses (which isolates the layer's own cost).
//
// allocs_per_step counts every operator new of the program and every allocation Bullet makes
// through its aligned allocator while the timed loop runs; bullet_allocs_per_step the latter alone
// (its continuous-collision sweep builds a small array when a fast body nears another).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CountingAllocator.h"
#include "OursOverRaw.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics3d/BoxCollider3D.h"
#include "platform/physics3d/Physics3DWorld.h"
#include "platform/physics3d/Rigidbody3D.h"
#include "platform/physics3d/SphereCollider3D.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kHalfArena = 10;
constexpr float kTop = 30;
constexpr float kBottom = -2;
constexpr float kRadius = 0.25f;
constexpr float kBoxHalf = 0.25f;
constexpr float kObstacleHalf = 0.4f;
constexpr float kFriction = 0.5f;
constexpr float kAngularDamping = 0.05f;

// Bullet's own allocations, counted with the program's and on their own.
std::atomic<long long> bulletAllocations{0};
void* CountedBulletAlloc(std::size_t size) {
  bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return bench_support::Allocate(size);
}
void FreeBulletAlloc(void* p) { std::free(p); }
const bool kBulletCounted = [] {
  btAlignedAllocSetCustom(CountedBulletAlloc, FreeBulletAlloc);
  return true;
}();

// The sandbox's layout, shared by both worlds: a deterministic scatter of bodies above four rows
// of obstacles, staggered so that no body falls straight through.
struct Layout {
  struct Body {
    btVector3 start;
    bool sphere;
  };
  std::vector<Body> bodies;
  std::vector<btVector3> obstacles;
  std::vector<std::pair<btVector3, btVector3>> walls;  // centre, half extents

  explicit Layout(int count) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i)
      bodies.push_back({btVector3((next() * 2 - 1) * (kHalfArena - 1), 4 + next() * (kTop - 4),
                                  (next() * 2 - 1) * (kHalfArena - 1)),
                        i % 2 == 0});
    for (int row = 0; row < 4; ++row)
      for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
          const float shift = row % 2 ? 1.f : 0.f;
          obstacles.emplace_back(-9 + 2 * i + shift, 2.5f - row * 1.5f, -9 + 2 * j + shift);
        }
    const float h = kHalfArena, tall = (kTop - kBottom) * 0.5f, mid = (kTop + kBottom) * 0.5f;
    walls = {{{h + 0.5f, mid, 0}, {0.5f, tall, h}}, {{-h - 0.5f, mid, 0}, {0.5f, tall, h}},
             {{0, mid, h + 0.5f}, {h, tall, 0.5f}}, {{0, mid, -h - 0.5f}, {h, tall, 0.5f}}};
  }
};

class RawSandbox {
 public:
  // `tuned`: with the world settings our layer uses (bounds refreshed for awake objects only,
  // static things asleep), so that the difference is the layer's own work.
  explicit RawSandbox(const Layout& layout, bool tuned = false)
      : tuned_(tuned), dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(!tuned);
    for (const btVector3& at : layout.obstacles) AddStatic(obstacleShape_, at);
    for (const auto& [centre, half] : layout.walls) {
      wallShapes_.push_back(std::make_unique<btBoxShape>(half));
      AddStatic(*wallShapes_.back(), centre);
    }
    for (const Layout::Body& b : layout.bodies) {
      btCollisionShape& shape = b.sphere ? static_cast<btCollisionShape&>(sphere_) : box_;
      btVector3 inertia;
      shape.calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
      info.m_startWorldTransform.setOrigin(b.start);
      info.m_friction = kFriction;
      info.m_angularDamping = kAngularDamping;
      auto body = std::make_unique<btRigidBody>(info);
      body->setCcdMotionThreshold(kRadius);
      body->setCcdSweptSphereRadius(kRadius * 0.8f);
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
    }
  }
  ~RawSandbox() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    for (auto& body : statics_) world_.removeRigidBody(body.get());
  }

  void Step() {
    world_.stepSimulation(kStep, 0);
    for (auto& body : bodies_) {
      btTransform& pose = body->getWorldTransform();
      if (pose.getOrigin().y() >= kBottom) continue;
      pose.setOrigin(btVector3(pose.getOrigin().x(), kTop, pose.getOrigin().z()));
      body->setInterpolationWorldTransform(pose);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->activate(true);
    }
  }

 private:
  void AddStatic(btCollisionShape& shape, const btVector3& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    info.m_startWorldTransform.setOrigin(at);
    info.m_friction = kFriction;
    statics_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(statics_.back().get());
    if (tuned_) statics_.back()->forceActivationState(ISLAND_SLEEPING);
  }

  bool tuned_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btSphereShape sphere_{kRadius};
  btBoxShape box_{btVector3(kBoxHalf, kBoxHalf, kBoxHalf)};
  btBoxShape obstacleShape_{btVector3(kObstacleHalf, kObstacleHalf, kObstacleHalf)};
  std::vector<std::unique_ptr<btBoxShape>> wallShapes_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

class EngineSandbox {
 public:
  explicit EngineSandbox(const Layout& layout) {
    engine::Scene& scene = engine_.scene();
    auto place = [](engine::GameObject& object, const btVector3& at) {
      object.transform().SetPosition({at.x(), at.y(), at.z()});
    };
    for (const btVector3& at : layout.obstacles) {
      engine::GameObject& obstacle = scene.CreateObject("Obstacle");
      place(obstacle, at);
      obstacle.AddComponent<engine::BoxCollider3D>()->SetSize({2 * kObstacleHalf, 2 * kObstacleHalf, 2 * kObstacleHalf});
    }
    for (const auto& [centre, half] : layout.walls) {
      engine::GameObject& wall = scene.CreateObject("Wall");
      place(wall, centre);
      wall.AddComponent<engine::BoxCollider3D>()->SetSize({2 * half.x(), 2 * half.y(), 2 * half.z()});
    }
    for (const Layout::Body& b : layout.bodies) {
      engine::GameObject& object = scene.CreateObject(b.sphere ? "Ball" : "Crate");
      place(object, b.start);
      object.AddComponent<engine::Rigidbody3D>();
      if (b.sphere)
        object.AddComponent<engine::SphereCollider3D>()->SetRadius(kRadius);
      else
        object.AddComponent<engine::BoxCollider3D>()->SetSize({2 * kBoxHalf, 2 * kBoxHalf, 2 * kBoxHalf});
      bodies_.push_back(object.GetComponent<engine::Rigidbody3D>());
    }
  }

  void Step() {
    engine_.physics3d().Step(kStep);
    for (engine::Rigidbody3D* body : bodies_) {
      engine::Transform& transform = body->transform();
      const engine::Vector3 p = transform.Position();
      if (p.y >= kBottom) continue;
      transform.SetPosition({p.x, kTop, p.z});
      body->SetVelocity({0, 0, 0});
    }
  }

 private:
  engine::Engine engine_;
  std::vector<engine::Rigidbody3D*> bodies_;
};

template <class Sandbox>
void WarmUp(Sandbox& sandbox) {
  for (int i = 0; i < 200; ++i) sandbox.Step();  // every body has met the obstacles; buffers grown
}

// Steps a warm sandbox, counting what it allocates.
template <class Sandbox>
void StepWarm(benchmark::State& state) {
  Sandbox sandbox(Layout(static_cast<int>(state.range(0))));
  WarmUp(sandbox);
  const long long before = bench_support::HeapAllocations();
  const long long bulletBefore = bulletAllocations.load();
  for (auto _ : state) sandbox.Step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(bench_support::HeapAllocations() - before) / steps;
  state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocations.load() - bulletBefore) / steps;
}

void BM_RawBullet(benchmark::State& state) { StepWarm<RawSandbox>(state); }
BENCHMARK(BM_RawBullet)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_OurPhysics(benchmark::State& state) { StepWarm<EngineSandbox>(state); }
BENCHMARK(BM_OurPhysics)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Both in one run, stepped in turn; raw Bullet at its default settings (range 1 = 0) or at the
// settings our layer uses (1).
void BM_OursOverRaw(benchmark::State& state) {
  const Layout layout(static_cast<int>(state.range(0)));
  RawSandbox raw(layout, state.range(1) != 0);
  EngineSandbox ours(layout);
  WarmUp(raw);
  WarmUp(ours);
  bench_support::MeasureOursOverRaw(state, raw, ours);
}
BENCHMARK(BM_OursOverRaw)
    ->ArgsProduct({{500, 2000}, {0, 1}})
    ->ArgNames({"bodies", "same_settings"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

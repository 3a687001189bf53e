#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/World.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector2;

// A notification as a receiver saw it: who got it, which kind, and the collider named as the
// other side (or as collider() for collisions).
struct Heard {
  std::string receiver;
  std::string kind;  // "trigger-enter", "trigger-exit", "collision-enter", "collision-exit"
  engine::Ref<engine::Collider2D> other;
  Vector2 normal;
  Vector2 relativeVelocity;
  std::size_t contacts = 0;
  engine::Rigidbody2D* incomingBody = nullptr;
  engine::Collider2D* ownCollider = nullptr;
};

// Writes every physics notification it receives to a shared list, then runs `react` (if set).
class Listener : public engine::Component {
 public:
  Listener(std::vector<Heard>& heard, std::string name) : heard_(&heard), name_(std::move(name)) {}

  std::function<void(const Heard&)> react;

  void OnTriggerEnter2D(engine::Collider2D& other) override { Note({name_, "trigger-enter", &other}); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Note({name_, "trigger-exit", &other}); }
  void OnCollisionEnter2D(engine::Collision2D& c) override { Note(FromCollision("collision-enter", c)); }
  void OnCollisionExit2D(engine::Collision2D& c) override { Note(FromCollision("collision-exit", c)); }

 private:
  Heard FromCollision(const char* kind, engine::Collision2D& c) const {
    Heard h{name_, kind, c.collider()};
    h.relativeVelocity = c.RelativeVelocity();
    h.contacts = c.ContactCount();
    if (c.ContactCount() > 0) h.normal = c.Contact(0).normal;
    h.incomingBody = c.rigidbody();
    h.ownCollider = c.otherCollider();
    return h;
  }
  void Note(Heard h) {
    heard_->push_back(h);
    if (react) react(h);
  }

  std::vector<Heard>* heard_;
  std::string name_;
};

// A world with builders for the board's pieces: balls (a dynamic body on a root object, the
// circle on a child tagged "Ball"), static pins, and trigger areas.
class PhysicsScene : public testing_support::World {
 public:
  engine::Physics2DWorld& physics() { return engine().physics2d(); }

  GameObject& Ball(Vector2 at, float radius = 0.1f, int layer = 0, std::string name = "ball") {
    GameObject& root = Create(name);
    root.transform().SetPosition({at.x, at.y, 0});
    root.AddComponent<engine::Rigidbody2D>();
    GameObject& shape = Create(name + ".shape", &root);
    shape.SetTag("Ball");
    root.SetLayer(layer);
    shape.SetLayer(layer);
    shape.AddComponent<engine::CircleCollider2D>(radius);
    return root;
  }
  static engine::Rigidbody2D& BodyOf(GameObject& ball) { return *ball.GetComponent<engine::Rigidbody2D>(); }
  static engine::CircleCollider2D& CircleOf(GameObject& ball) {
    return *ball.GetComponentInChildren<engine::CircleCollider2D>(true);
  }
  static GameObject& ShapeObjectOf(GameObject& ball) { return CircleOf(ball).gameObject(); }

  GameObject& Pin(Vector2 at, float radius = 0.05f, float bounciness = 0.5f, int layer = 0) {
    GameObject& pin = Create("pin");
    pin.transform().SetPosition({at.x, at.y, 0});
    pin.SetLayer(layer);
    auto* circle = pin.AddComponent<engine::CircleCollider2D>(radius);
    circle->SetMaterial({bounciness, 0.2f});
    return pin;
  }

  GameObject& Trigger(Vector2 at, Vector2 size, std::string name = "trigger") {
    GameObject& area = Create(name);
    area.transform().SetPosition({at.x, at.y, 0});
    area.AddComponent<engine::BoxCollider2D>(size)->SetTrigger(true);
    return area;
  }

  static Vector2 At(const GameObject& object) { return object.transform().Position().xy(); }

  // Frames of 1/60 s until `seconds` have passed.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
};

}  // namespace physics_test

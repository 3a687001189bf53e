/*
 * Scene builders and a recording component for the 3D physics tests. A test owns a vector of
 * records, attaches listeners that append to it while the world steps, and then counts the records
 * by receiver and kind. Listeners keep only a pointer to that vector, so it has to be alive
 * whenever a notification arrives.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics3d/BoxCollider3D.h"
#include "platform/physics3d/Collision3D.h"
#include "platform/physics3d/Rigidbody3D.h"
#include "platform/physics3d/SphereCollider3D.h"
#include "support/World.h"

namespace physics3d_test {

using engine::GameObject;
using engine::Vector3;

// A 3D notification as a receiver saw it.
struct Heard3D {
  std::string receiver;
  std::string kind;  // "trigger-enter", "trigger-exit", "collision-enter", "collision-exit"
  engine::Ref<engine::Collider3D> other;
  Vector3 normal;
  std::size_t contacts = 0;
};

// Writes every 3D physics notification it receives to a shared list, then runs `react` (if set).
class Listener3D : public engine::Component {
 public:
  Listener3D(std::vector<Heard3D>& heard, std::string name) : heard_(&heard), name_(std::move(name)) {}

  std::function<void(const Heard3D&)> react;

  void OnTriggerEnter3D(engine::Collider3D& other) override { Note({name_, "trigger-enter", &other}); }
  void OnTriggerExit3D(engine::Collider3D& other) override { Note({name_, "trigger-exit", &other}); }
  void OnCollisionEnter3D(engine::Collision3D& c) override { Note(FromCollision("collision-enter", c)); }
  void OnCollisionExit3D(engine::Collision3D& c) override { Note(FromCollision("collision-exit", c)); }

 private:
  Heard3D FromCollision(const char* kind, engine::Collision3D& c) const {
    Heard3D h{name_, kind, c.collider()};
    h.contacts = c.ContactCount();
    // Contact(0) is read only if there is a contact; without one the normal keeps its default
    // value.
    if (c.ContactCount() > 0) h.normal = c.Contact(0).normal;
    return h;
  }
  // Records before reacting, so the entry stands even if the reaction destroys this component.
  // `react` gets the local copy, not a reference into the vector, which a nested notification
  // could reallocate.
  void Note(Heard3D h) {
    heard_->push_back(h);
    if (react) react(h);
  }
  std::vector<Heard3D>* heard_;
  std::string name_;
};

// Builders for the small scenes of the 3D tests.
inline GameObject& StaticBox(testing_support::World& world, const std::string& name, Vector3 position, Vector3 size,
                             bool trigger = false) {
  // No Rigidbody3D is added, so nothing but a change to its transform moves the box.
  GameObject& object = world.Create(name);
  object.transform().SetPosition(position);
  auto* box = object.AddComponent<engine::BoxCollider3D>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return object;
}

inline GameObject& Ball(testing_support::World& world, const std::string& name, Vector3 position, float radius) {
  GameObject& object = world.Create(name);
  object.transform().SetPosition(position);
  object.AddComponent<engine::Rigidbody3D>();
  object.AddComponent<engine::SphereCollider3D>()->SetRadius(radius);
  return object;
}

inline int Count(const std::vector<Heard3D>& heard, const std::string& receiver, const std::string& kind) {
  int n = 0;
  // The comparison yields a bool, so each matching record adds one.
  for (const Heard3D& h : heard) n += h.receiver == receiver && h.kind == kind;
  return n;
}

}  // namespace physics3d_test

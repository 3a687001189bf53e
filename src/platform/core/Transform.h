#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;

// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the ordered list of its children. Every scene object has exactly one, owned by the object.
// World values are computed from the parent chain on demand (root objects, such as pooled
// balls, pay nothing for it).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    Touch();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation.Normalized();
    Touch();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Touch();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // Inline: root objects (pooled balls and coins, moved by tweens every frame) pay only a test.
  Vector3 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(Vector3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    Touch();
  }
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  // SetRotation for a rotation already of unit length (as Quaternion::Normalized returns it): a
  // root object takes it as it is, without normalising it again.
  void SetUnitRotation(Quaternion unit) {
    if (parent_) {
      SetRotation(unit);
      return;
    }
    localRotation_ = unit;
    Touch();
  }
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale as far as a scale vector can say it (exact without rotated non-uniform parents).
  Vector3 LossyScale() const;
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

  Matrix4x4 LocalToWorld() const;
  Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(Vector3 eulerDegrees) {
    SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
  }
  // Rotates the object about a world point and world axis, moving and turning it.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

  Transform* Parent() const { return parent_; }
  // Re-parents (nullptr makes a root). With worldPositionStays the world placement is kept and
  // the local values change; otherwise the local values are kept. Refuses cycles.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return children_.size(); }
  Transform& Child(std::size_t index) const { return *children_[index]; }
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

  // When this transform's local placement or parent last changed, on a process-wide clock that
  // only moves forward: "moved since T" is `ChangeStamp() > T` along the parent chain. The 2D
  // physics uses it to find, without recomputing world matrices, what game code moved.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  static std::uint64_t ChangeClock() { return changeClock_; }

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  void Touch() { changeStamp_ = ++changeClock_; }

  static inline std::uint64_t changeClock_ = 0;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  std::uint64_t changeStamp_ = 0;
};

}  // namespace engine

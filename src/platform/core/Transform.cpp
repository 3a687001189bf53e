/*
 * Converts between local and world placement by climbing the parent chain, and edits the
 * hierarchy. World getters recurse to the root on each call with nothing cached, so their cost
 * grows with depth; world setters convert into the parent's space and store local values. Each
 * link is held twice, as the child's parent pointer and as an entry in the parent's child list,
 * and the two must change together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine {

Quaternion Transform::Rotation() const {
  return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  // Takes the parent's turn out first: under a parent turned 30 degrees, a world turn of 90 about
  // the same axis is stored as 60.
  localRotation_ =
      parent_ ? (parent_->Rotation().Inverse() * rotation).Normalized() : rotation.Normalized();
  Touch();
}

Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Matrix4x4 Transform::LocalToWorld() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return WorldToLocal().MultiplyPoint(world);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  const Vector3 direction = worldTarget - Position();
  // Within about a millionth of a unit there is no usable direction, so the rotation stays as it
  // is.
  if (direction.SquaredLength() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot parent '" + owner_->Name() + "' under its own descendant '" +
               parent->owner_->Name() + "'");
    return;
  }
  // Read before the link changes, since world values are computed through the parent.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 gives local 3; where the parent's scale is 0 the
    // world value is kept undivided.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  owner_->OnParentChanged();
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

std::size_t Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Clamped after the removal: with three children, an index of 2 or more means last.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

}  // namespace engine

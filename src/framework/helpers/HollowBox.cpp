/*
 * Builds a box from cubes and sizes them to fit. Placements is the pure geometry, and UpdateWalls
 * writes its result to the pieces that exist. OnFieldsEdited creates missing pieces first and
 * sizes afterwards, so new cubes get their place in the same call.
 */
#include "framework/helpers/HollowBox.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/Primitive.h"

namespace Core::HelperComponents {

using engine::Vector3;

// The origin is the centre of the floor's upper face, and w, d and h measure the inner space. With
// w 4, d 2, h 3 and t 0.2, Wall0 sits at x 2.1 with scale (2.4, 3, 0.2), so its inner face is at x
// 2. The 90 degree turn lays its length along z.
std::array<HollowBox::Placement, HollowBox::kPieceCount> HollowBox::Placements(float w, float d, float h, float t) {
  std::array<Placement, kPieceCount> at{};
  at[static_cast<std::size_t>(Piece::Wall0)] = {{w / 2 + t / 2, h / 2, 0}, 90, {d + 2 * t, h, t}};
  at[static_cast<std::size_t>(Piece::Wall1)] = {{-w / 2 - t / 2, h / 2, 0}, 90, {d + 2 * t, h, t}};
  at[static_cast<std::size_t>(Piece::Wall2)] = {{0, h / 2, -d / 2 - t / 2}, 0, {w + 2 * t, h, t}};
  at[static_cast<std::size_t>(Piece::Wall3)] = {{0, h / 2, d / 2 + t / 2}, 0, {w + 2 * t, h, t}};
  // Floor and ceiling reach to the middle of the wall thickness on each side; their inner faces
  // lie at y 0 and y h.
  at[static_cast<std::size_t>(Piece::Ground)] = {{0, -t / 2, 0}, 0, {w + t, t, d + t}};
  at[static_cast<std::size_t>(Piece::Ceil)] = {{0, h + t / 2, 0}, 0, {w + t, t, d + t}};
  return at;
}

const char* HollowBox::PieceName(Piece piece) {
  switch (piece) {
    case Piece::Wall0: return "Wall 0";
    case Piece::Wall1: return "Wall 1";
    case Piece::Wall2: return "Wall 2";
    case Piece::Wall3: return "Wall 3";
    case Piece::Ground: return "Ground";
    case Piece::Ceil: return "Ceil";
    case Piece::Count: break;
  }
  return "Piece";
}

// Only stores the numbers; the pieces keep their old size until UpdateWalls or OnFieldsEdited
// runs.
void HollowBox::SetSize(float newWidth, float newDepth, float newHeight, float newWallDepth) {
  width = newWidth;
  depth = newDepth;
  height = newHeight;
  wallDepth = newWallDepth;
}

void HollowBox::OnFieldsEdited() {
  if (createCeil && !ceil) CreateCeilObject();
  if (createGround && !ground) CreateGroundObject();
  if (WallsMissing()) CreateWalls();
  UpdateWalls();
}

// The first wall stands for the whole set, as CreateWalls fills the four slots together.
bool HollowBox::WallsMissing() const { return !walls[0]; }

engine::GameObject& HollowBox::MakePiece(Piece piece) {
  engine::GameObject& cube = engine::Primitive::Create(scene(), engine::PrimitiveType::Cube, PieceName(piece));
  cube.transform().SetParent(&transform(), false);
  return cube;
}

// Wall pieces have the values 0 to 3, so the index serves as both slot and Piece. There is no
// check for existing walls: a second call makes four more cubes and drops the references to the
// old ones.
void HollowBox::CreateWalls() {
  for (std::size_t i = 0; i < kWallCount; ++i) walls[i] = &MakePiece(static_cast<Piece>(i));
}

void HollowBox::CreateGroundObject() { ground = &MakePiece(Piece::Ground); }
void HollowBox::CreateCeilObject() { ceil = &MakePiece(Piece::Ceil); }

// Overwrites the whole local pose, so the one a cube was created with does not matter.
void HollowBox::Place(engine::GameObject& object, const Placement& placement) {
  object.transform().SetLocalPosition(placement.position);
  object.transform().SetLocalRotation(engine::Quaternion::Euler(0, placement.rotationY, 0));
  object.transform().SetLocalScale(placement.scale);
}

void HollowBox::UpdateWalls() {
  const auto at = Placements(width, depth, height, wallDepth);
  for (std::size_t i = 0; i < kWallCount; ++i)
    if (walls[i]) Place(*walls[i], at[i]);
  if (ground) Place(*ground, at[static_cast<std::size_t>(Piece::Ground)]);
  if (ceil) Place(*ceil, at[static_cast<std::size_t>(Piece::Ceil)]);
}

void HollowBox::Register(engine::ComponentRegistry& registry) {
  registry.Register<HollowBox>("HollowBox")
      .Field("width", &HollowBox::width)
      .Field("depth", &HollowBox::depth)
      .Field("height", &HollowBox::height)
      .Field("wallDepth", &HollowBox::wallDepth)
      // A list that does not name exactly four walls counts as no walls: the next edit makes four.
      .Property("walls", [](HollowBox& box, std::vector<engine::Ref<engine::GameObject>> list) {
        const bool complete = list.size() == kWallCount;
        // The list is indexed only when complete, so a short one is not read past its end.
        for (std::size_t i = 0; i < kWallCount; ++i) box.walls[i] = complete ? list[i] : nullptr;
      })
      .Field("ground", &HollowBox::ground)
      .Field("ceil", &HollowBox::ceil)
      .Field("createGround", &HollowBox::createGround)
      .Field("createCeil", &HollowBox::createCeil)
      .Operation("OnFieldsEdited", &HollowBox::OnFieldsEdited);
}

}  // namespace Core::HelperComponents

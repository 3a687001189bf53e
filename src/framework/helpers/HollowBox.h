#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// An open box of four walls (unit cubes, children of the box) around width x depth, height high,
// walls wallDepth thick, with an optional floor (createGround) and ceiling (createCeil). Sizing
// is authoring work: pegfall-author runs it on a scene file, and OnFieldsEdited runs it on a live
// box. Turning the floor or ceiling off later does not remove one already made; it is still sized.
class HollowBox : public engine::Component {
 public:
  enum class Piece : std::size_t { Wall0, Wall1, Wall2, Wall3, Ground, Ceil, Count };
  static constexpr std::size_t kWallCount = 4;
  static constexpr std::size_t kPieceCount = static_cast<std::size_t>(Piece::Count);

  // Where one piece goes, local to the box.
  struct Placement {
    engine::Vector3 position;
    float rotationY = 0;  // degrees about the local y axis
    engine::Vector3 scale;
  };
  static std::array<Placement, kPieceCount> Placements(float width, float depth, float height, float wallDepth);
  static const char* PieceName(Piece piece);

  float width = 1;
  bool createGround = false;
  bool createCeil = false;

  // What the editor runs when a field changes: makes what is missing, then sizes everything.
  void OnFieldsEdited();
  void CreateWalls();
  void CreateGroundObject();
  void CreateCeilObject();
  void UpdateWalls();

  float Depth() const { return depth; }
  float Height() const { return height; }
  float WallDepth() const { return wallDepth; }
  void SetSize(float newWidth, float newDepth, float newHeight, float newWallDepth);
  engine::GameObject* Wall(std::size_t index) const { return walls[index].Get(); }
  engine::GameObject* Ground() const { return ground.Get(); }
  engine::GameObject* Ceil() const { return ceil.Get(); }

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool WallsMissing() const;
  engine::GameObject& MakePiece(Piece piece);
  static void Place(engine::GameObject& object, const Placement& placement);

  float depth = 1;
  float height = 1;
  float wallDepth = 0.2f;
  std::array<engine::Ref<engine::GameObject>, kWallCount> walls;
  engine::Ref<engine::GameObject> ground;
  engine::Ref<engine::GameObject> ceil;
};

}  // namespace Core::HelperComponents

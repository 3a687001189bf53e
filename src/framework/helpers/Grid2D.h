#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// Divides a rectangle centred on its object (bounds.x across local x, bounds.y across local z)
// into numberOfRow rows along z and numberOfColumn columns along x, and records which cells
// something has touched. Cells are numbered row by row: row x numberOfColumn + column.
//
// A point on the far edge of the rectangle belongs to the last cell of its row or column; a
// point outside gives -1. A grid without at least one row and one column, without a positive
// finite size, or with more than about a million cells, is refused with an error when it is laid
// out: it has no cells, maps every point to -1 and is never filled.
class Grid2D : public engine::Component {
 public:
  std::vector<bool> cells;
  int numberOfFilledCells = 0;

  void OnCreate() override;

  // Sets the rectangle and the cell counts and starts again with no cell marked.
  void SetLayout(engine::Vector2 size, int rows, int columns);

  bool isFilled() const { return valid_ && numberOfFilledCells == CellCount(); }
  int CellCount() const { return static_cast<int>(cells.size()); }
  void Fill();
  void TryToFill(engine::Vector3 pos);
  int CalculateCellIndexWorld(engine::Vector3 worldPos) const;
  int CalculateCellIndexLocal(engine::Vector3 localPos) const;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void LayOut();

  engine::Vector2 bounds{1, 1};
  int numberOfRow = 3;
  int numberOfColumn = 3;
  bool valid_ = false;
};

}  // namespace Core::HelperComponents

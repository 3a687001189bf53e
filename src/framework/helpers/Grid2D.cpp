#include "framework/helpers/Grid2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/registry/NumberRange.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

namespace {
// Far more cells than a level needs, and few enough that the flags stay small and every cell
// index (row x columns + column) fits an int.
constexpr long long kMaxCells = 1 << 20;

bool PositiveFinite(float value) { return value > 0 && std::isfinite(value); }

int CellAlong(float coordinate, float size, int count) {
  const int cell = static_cast<int>(std::floor((coordinate + size / 2) / (size / static_cast<float>(count))));
  return std::clamp(cell, 0, count - 1);  // the far edge belongs to the last cell
}
}  // namespace

void Grid2D::OnCreate() { LayOut(); }

void Grid2D::SetLayout(engine::Vector2 size, int rows, int columns) {
  bounds = size;
  numberOfRow = rows;
  numberOfColumn = columns;
  LayOut();
}

void Grid2D::LayOut() {
  numberOfFilledCells = 0;
  cells.clear();
  // A cell size that rounds to 0 (a tiny rectangle over many cells) would put every point an
  // infinite number of cells along.
  valid_ = numberOfRow > 0 && numberOfColumn > 0 && PositiveFinite(bounds.x) && PositiveFinite(bounds.y) &&
           static_cast<long long>(numberOfRow) * numberOfColumn <= kMaxCells &&
           bounds.x / static_cast<float>(numberOfColumn) > 0 && bounds.y / static_cast<float>(numberOfRow) > 0;
  if (!valid_) {
    engine::Log::Error("Grid2D on '" + gameObject().Name() + "' refused: " + std::to_string(numberOfRow) + " rows, " +
                       std::to_string(numberOfColumn) + " columns over " + engine::NumberRange::Format(bounds.x) + " x " +
                       engine::NumberRange::Format(bounds.y) + " (it needs at least one of each over a positive size, cells larger than 0, and at most " +
                       std::to_string(kMaxCells) + " cells)");
    return;
  }
  cells.assign(static_cast<std::size_t>(numberOfRow) * static_cast<std::size_t>(numberOfColumn), false);
}

void Grid2D::Fill() {
  std::fill(cells.begin(), cells.end(), true);
  numberOfFilledCells = CellCount();
}

void Grid2D::TryToFill(engine::Vector3 pos) {
  const int index = CalculateCellIndexWorld(pos);
  if (index < 0) return;
  if (!cells[static_cast<std::size_t>(index)]) ++numberOfFilledCells;
  cells[static_cast<std::size_t>(index)] = true;
}

int Grid2D::CalculateCellIndexWorld(engine::Vector3 worldPos) const {
  const engine::Vector3 local = transform().InverseTransformPoint(worldPos);
  return CalculateCellIndexLocal({local.x, 0, local.z});
}

int Grid2D::CalculateCellIndexLocal(engine::Vector3 localPos) const {
  if (!valid_) return -1;
  const float x = localPos.x, z = localPos.z;
  // Written so that NaN coordinates are outside too.
  if (!(z <= bounds.y / 2 && x <= bounds.x / 2 && x >= -bounds.x / 2 && z >= -bounds.y / 2)) return -1;
  const int column = CellAlong(x, bounds.x, numberOfColumn);
  const int row = CellAlong(z, bounds.y, numberOfRow);
  return row * numberOfColumn + column;
}

void Grid2D::Register(engine::ComponentRegistry& registry) {
  registry.Register<Grid2D>("Grid2D")
      .Field("bounds", &Grid2D::bounds)
      .Field("numberOfRow", &Grid2D::numberOfRow)
      .Field("numberOfColumn", &Grid2D::numberOfColumn)
      .Operation("Fill", &Grid2D::Fill);
}

}  // namespace Core::HelperComponents

/*
 * Turns a cloud's rectangle into smoke flags on the terrain cells under it, clamped to the grid.
 */
#include "combat/smoke_cells.h"

#include <algorithm>

#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"

void MarkSmokeCells(const SmokeCloud& cloud) {
  if (g_terrainGrid == nullptr || g_cellSize <= 0) return;
  const int firstRow = std::max(0, cloud.rect.top / g_cellSize);
  // The end row is left out: with cells of 10, a rectangle from 25 to 47 marks rows 2 and 3.
  const int endRow = std::min(g_mapRows, cloud.rect.bottom / g_cellSize);
  const int firstColumn = std::max(0, cloud.rect.left / g_cellSize);
  const int endColumn = std::min(g_mapColumns, cloud.rect.right / g_cellSize);
  for (int row = firstRow; row < endRow; ++row)
    for (int column = firstColumn; column < endColumn; ++column) {
      TerrainCell& cell = g_terrainGrid[column + row * g_mapColumns];
      cell |= CELL_SMOKE;
      if (cloud.thermalOpaque) cell |= CELL_THERMAL_SMOKE;
    }
}

#include "gamedata/smoke_cells.h"

#include <algorithm>

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"

unsigned g_smokeCellsEpoch = 0;

namespace {

template <class F>
void ForEachCloudCell(const SmokeCloud& cloud, F apply) {
  if (g_terrainGrid == nullptr || g_cellSize <= 0) return;
  const int firstRow = std::max(0, cloud.rect.top / g_cellSize);
  const int endRow = std::min(g_mapRows, cloud.rect.bottom / g_cellSize);
  const int firstColumn = std::max(0, cloud.rect.left / g_cellSize);
  const int endColumn = std::min(g_mapColumns, cloud.rect.right / g_cellSize);
  for (int row = firstRow; row < endRow; ++row)
    for (int column = firstColumn; column < endColumn; ++column)
      apply(g_terrainGrid[column + row * g_mapColumns]);
}

}  // namespace

void MarkSmokeCells(const SmokeCloud& cloud) {
  ++g_smokeCellsEpoch;
  ForEachCloudCell(cloud, [&](TerrainCell& cell) {
    cell |= CELL_SMOKE;
    if (cloud.thermalOpaque) cell |= CELL_THERMAL_SMOKE;
  });
}

void ClearSmokeCells(const SmokeCloud& cloud) {
  ++g_smokeCellsEpoch;
  ForEachCloudCell(cloud, [](TerrainCell& cell) {
    cell = TerrainCell(cell & ~(CELL_SMOKE | CELL_THERMAL_SMOKE));
  });
  g_combatPresenter->InvalidateMapArea(cloud.rect);
}

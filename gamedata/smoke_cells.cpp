/*
 * Keeps the smoke bits of the terrain grid in step with the smoke clouds. Marking and clearing
 * walk the cells under a cloud's rectangle through one shared helper and raise an epoch counter
 * when a bit changes, so that cached sight tests know they are stale. Clearing takes no account of
 * other clouds over the same cells.
 */
#include "gamedata/smoke_cells.h"

#include <algorithm>
#include <cstddef>

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"

unsigned g_smokeCellsEpoch = 0;

namespace {

// The end row and column are exclusive. With cells of 100, a rectangle from 250 to 500 covers rows
// 2, 3 and 4. Limits are clipped to the map, and without a grid nothing happens.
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
  const TerrainCell bits =
      TerrainCell(CELL_SMOKE | (cloud.thermalOpaque ? CELL_THERMAL_SMOKE : 0));
  bool changed = false;
  ForEachCloudCell(cloud, [&](TerrainCell& cell) {
    // Must compare before the bits are set, or no change would be seen.
    changed |= (cell & bits) != bits;
    cell |= bits;
  });
  // A cloud over cells already in smoke (a battery's salvos on one point) changes no sight line.
  if (changed) ++g_smokeCellsEpoch;
}

void ClearSmokeCells(const SmokeCloud& cloud) {
  bool changed = false;
  ForEachCloudCell(cloud, [&](TerrainCell& cell) {
    changed |= (cell & (CELL_SMOKE | CELL_THERMAL_SMOKE)) != 0;
    cell = TerrainCell(cell & ~(CELL_SMOKE | CELL_THERMAL_SMOKE));
  });
  if (changed) ++g_smokeCellsEpoch;
  g_combatPresenter->InvalidateMapArea(cloud.rect);
}

void ClearEverySmokeCell() {
  if (g_terrainGrid == nullptr) return;
  // Raised even if no cell held smoke.
  ++g_smokeCellsEpoch;
  // Takes one row and column beyond the map size: 10 by 20 clears 11 * 21 = 231 cells, which the
  // grid must hold.
  const std::size_t cells = std::size_t(g_mapRows < 0 ? 0 : g_mapRows + 1) *
                            std::size_t(g_mapColumns < 0 ? 0 : g_mapColumns + 1);
  for (std::size_t i = 0; i < cells; ++i)
    g_terrainGrid[i] = TerrainCell(g_terrainGrid[i] & ~(CELL_SMOKE | CELL_THERMAL_SMOKE));
}

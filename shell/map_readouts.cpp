/*
 * Appends the words for a map cell's terrain to a text, reading flags and packed fields from the
 * terrain grid and looking up each word by its text id.
 */
#include "shell/map_readouts.h"

#include <cstdio>

#include "combat/bridges.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "gamedata/map_scale.h"
#include "toolbox/texts.h"

namespace {

void AppendWord(char* text, int id) {
  AppendSpace(text);
  AppendTextById(text, id, 0);
}

}  // namespace

void DescribeCellTerrain(PackedPoint point, int column, int row, char* text,
                         const UnitRecord* unit) {
  // Without a grid the text is left as it is, just as for a cell outside it. Otherwise up to five
  // words are added, and the caller's buffer must have room for them.
  if (g_terrainGrid == nullptr || column < 0 || row < 0 || column >= g_mapColumns ||
      row >= g_mapRows) {
    return;
  }
  const TerrainCell cell = g_terrainGrid[size_t(column) + size_t(row) * size_t(g_mapColumns)];
  if (cell & CELL_ROAD) AppendWord(text, 6029);
  if (cell & CELL_WOODS) AppendWord(text, 6027);
  if (cell & CELL_TOWN) AppendWord(text, 6028);
  const int terrainClass = (cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
  if (terrainClass == TERRAIN_CLASS_CLEAR) {
    AppendWord(text, 6025);
  } else if (terrainClass >= TERRAIN_CLASS_ROUGH1 && terrainClass <= TERRAIN_CLASS_ROUGH4) {
    // The rough words have consecutive ids: ROUGH1 gives 6189 and the class one above it 6190.
    AppendWord(text, 6189 + terrainClass - TERRAIN_CLASS_ROUGH1);
  } else if (terrainClass == TERRAIN_CLASS_WATER) {
    // A unit stands on a bridge here only where one holds it with all it carries and tows, as
    // its move takes it; elsewhere it is in the water.
    bool water = BridgeAtPoint(point) == nullptr;
    if (!water && unit != nullptr) {
      // Watercraft count as in the water even at a bridge; for another unit the bridge counts only
      // if BridgeHoldingAt finds one for its weight.
      water = (unit->classFlags & CLASS_WATERCRAFT) != 0 ||
              BridgeHoldingAt(point, WeightOnBridge(unit)) == nullptr;
    }
    AppendWord(text, water ? 6087 : 6058);
  }
  const int noGo = (cell & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
  if (noGo == NO_GO_ALL_GROUND) {
    AppendWord(text, 8579);
  } else if (noGo == NO_GO_WHEELED_AND_TRACKED) {
    AppendWord(text, 8580);
  } else if (noGo != 0) {
    AppendWord(text, 8581);
  }
}

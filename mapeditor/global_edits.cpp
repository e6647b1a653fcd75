#include "mapeditor/global_edits.h"

#include "gamedata/terrain_grid.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_view.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

namespace {

// Every cell of the grid, row by row, changed by `change`. The analysis picture, when it is
// shown, is drawn from the cells: it is rendered again here, so that no edit of every cell can
// leave it showing the cells as they were.
template <typename Change>
void EachCell(Change change) {
  for (int r = 0; r < g_mapHeader.rows; ++r)
    for (int c = 0; c < g_mapHeader.columns; ++c)
      if (TerrainCell* cell = MapToolCell(c, r)) *cell = change(*cell);
  g_mapChanged = 1;  // the edit is unsaved work even after a save made inside the mode
  if (g_terrainAnalysisView) RenderTerrainAnalysis();  // draws the grid too when it is shown
}

}  // namespace

void RemoveAllFeatures() {
  if (!MapToolAskYesNo(280, 140, 0, 0,
                       "Do you really want to remove all terrain features? All terrain features "
                       "will be removed. Move costs will not be changed."))
    return;
  EachCell([](TerrainCell cell) { return TerrainCell(cell & CELL_TERRAIN_CLASS_MASK); });
  MapToolInvalidateMap();
}

void ZeroAllMoveCosts() {
  if (!MapToolAskYesNo(300, 120, 0, 0,
                       "Do you really want to zero all move costs? All move costs will be set to "
                       "zero. Terrain features will not be removed."))
    return;
  EachCell([](TerrainCell cell) { return TerrainCell(cell & ~CELL_TERRAIN_CLASS_MASK); });
}

void SetWoodsTownsRough2() {
  if (!MapToolAskYesNo(200, 100, 0, 0,
                       "Do you really want to set all woods or town cells to a movecost of "
                       "Rough2 ?"))
    return;
  EachCell([](TerrainCell cell) {
    const int terrainClass = (cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
    if ((cell & (CELL_WOODS | CELL_TOWN)) && terrainClass < TERRAIN_CLASS_ROUGH2)
      return TerrainCell((cell & ~CELL_TERRAIN_CLASS_MASK) |
                         (TERRAIN_CLASS_ROUGH2 << CELL_MOVE_COST_SHIFT));
    return cell;
  });
  SystemBeep();
  SystemBeep();
}

}  // namespace maptool

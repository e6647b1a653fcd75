#include "shell/map_scale.h"

#include "gamedata/terrain_grid.h"

// Not yet built: the range thresholds and the scale change come with the map scale code.
std::int32_t g_metersPerUnit = 10;

// Not yet built
void SetMapScale(int metersPerUnit, int cellSize) {
  g_metersPerUnit = metersPerUnit;
  g_cellSize = cellSize;
}

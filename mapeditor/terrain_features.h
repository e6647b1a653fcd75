// The terrain features editor: its tool window and mode loop, and its view of the map.
#pragma once

#include "platform/color.h"
#include "toolbox/geometry.h"

namespace maptool {

extern PackedPoint g_toolWindowTopLeft;  // where the editors' tool windows open
extern int g_gridColourTool;             // the grid colour chosen in the tool window
extern int g_solidGrid;                  // "Solid Grid": cells filled rather than outlined

// Edit > Terrain...: the editing mode with its tool window.
void RunTerrainFeaturesMode();
// The map with the cells of the chosen feature marked.
void PaintFeaturesView();

}  // namespace maptool

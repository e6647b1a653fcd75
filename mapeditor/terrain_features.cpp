#include "mapeditor/terrain_features.h"

namespace maptool {

PackedPoint g_toolWindowTopLeft = {50, 25};
int g_gridColourTool = 208;
int g_solidGrid = 1;

// Not yet built
void RunTerrainFeaturesMode() {}

// Not yet built
void PaintFeaturesView() {}

}  // namespace maptool

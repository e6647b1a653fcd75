// The map's scale stands apart from the range table: the toolbox's distances read it in any
// program, the map editor too, without the game's terrain grid.
#include "gamedata/map_scale.h"

std::int32_t g_metersPerUnit = 10;

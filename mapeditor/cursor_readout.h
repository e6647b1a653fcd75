// The cursor readout: the UTM grid reference of the pixel under the mouse and the terrain of
// its cell, shown in the status strip while View > Terrain Under Cursor is on; and the F8 and F9
// keys.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

namespace maptool {

// Shows the readout of the map point and keeps it as g_lastReadoutPoint.
void MapToolCursorReadout(PackedPoint point);
// The six-character grid reference of the pixel (h, v).
void MapToolUtmText(char* out, int h, int v);
// Appends the names of the cell's contents (nothing off the grid).
void MapToolDescribeCell(PackedPoint point, int column, int row, char* text);
// F8 and F9 (the function-key code in bits 8..15 of the message).
void MapToolFunctionKey(std::intptr_t message);
// One readout step of a loop: when the readout is on and the cursor moved to another point of
// the map, shows it.
void MapToolReadoutStep();

}  // namespace maptool

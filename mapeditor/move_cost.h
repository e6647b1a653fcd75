// The movement-cost editor: its tool window and mode loop, the class brush, and its view of the
// map.
#pragma once

#include "gamedata/terrain_grid.h"
#include "platform/color.h"
#include "toolbox/ui/ports.h"

namespace maptool {

extern int g_brushStyle;            // 0 solid, 1 dot, 2 frame
extern int g_showMoveCostClass[6];  // which classes the view colours, in tool order
extern int g_moveCostTool;          // -1, or the class tool 201-206

constexpr int MOVE_COST_TOOL_FIRST = 201;  // 201-206: Clear, Rough 1-4, Water
constexpr int MOVE_COST_TOOL_LAST = 206;
constexpr int MOVE_COST_SHOW_FIRST = 207;   // 207-212: their "Show" boxes
constexpr int MOVE_COST_BRUSH_FIRST = 213;  // 213-215: solid, dot, frame
constexpr int MOVE_COST_ZERO_ALL = 216;
constexpr int MOVE_COST_WOODS_TOWNS_R2 = 217;

// Edit > Move Cost...: the editing mode with its tool window.
void RunMoveCostMode();
// The map with the cells coloured by their movement-cost class.
void PaintMoveCostView();
PortRecord* MoveCostWindow();
// The terrain class a class tool writes (0 for any other value).
int MoveCostToolClass(int tool);
// The colour of a terrain class in the view; false for a class that is never drawn.
bool MoveCostClassColour(int terrainClass, pf::ColorRef* out);
// The change of one cell (mode 1 set, 2 clear, 0 toggle); only the class bits change.
int ChangeMoveCostCell(TerrainCell* cell, int tool, int mode);
// Changes the grid cell for g_moveCostTool and draws it in the window; 0 off the grid.
int PaintMoveCostCell(int column, int row, int mode);
void MoveCostBrushDrag(PortRecord* toolWindow);
void FillMoveCostArea(int tool);

}  // namespace maptool

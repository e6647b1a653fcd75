// The movement-cost editor: its tool window and mode loop, and its view of the map.
#pragma once

namespace maptool {

extern int g_brushStyle;            // 0 solid, 1 dot, 2 frame
extern int g_showMoveCostClass[6];  // which classes the view colours

// Edit > Move Cost...: the editing mode with its tool window.
void RunMoveCostMode();
// The map with the cells coloured by their movement-cost class.
void PaintMoveCostView();

}  // namespace maptool

#include "mapeditor/move_cost.h"

namespace maptool {

int g_brushStyle = 0;
int g_showMoveCostClass[6] = {};

// Not yet built
void RunMoveCostMode() {}

// Not yet built
void PaintMoveCostView() {}

}  // namespace maptool

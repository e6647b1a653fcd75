// The direction-arrow sprites of a unit's queued orders.
#pragma once
#include "toolbox/geometry.h"

extern ShortRect g_arrowSpriteRects[9];
extern ShortRect g_arrowMaskRects[9];

// Fills both tables with the arrows' sprite-sheet cells.
void InitArrowSpriteRects();

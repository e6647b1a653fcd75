// The direction-arrow cells of the sprite sheet that the drawing of queued orders reads.
#pragma once
#include "toolbox/geometry.h"

// Entries 0..7: the arrows of the eight directions; entry 8: the plain waypoint mark. Each
// sprite has its mask cell in the same sheet.
extern ShortRect g_arrowSpriteRects[9];
extern ShortRect g_arrowMaskRects[9];

void InitArrowSpriteRects();

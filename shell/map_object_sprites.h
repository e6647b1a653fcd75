// Map object sprites drawn at a map point into the map window and the terrain offscreen.
#pragma once

#include "toolbox/geometry.h"

// Draws the sprite of a map marker kind (minefield kinds, the flag, an entrenchment) at the
// point, into the window's buffer and the map surface.
void DrawMapObjectSprite(int markerKind, PackedPoint point);

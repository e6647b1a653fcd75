// Wrecks left on the map by destroyed vehicles.
#pragma once

#include "toolbox/geometry.h"

// Draws a wreck's marker at the map point on the map surface (the kind is not looked at).
void DrawWreckMarker(int wreckKind, PackedPoint point);

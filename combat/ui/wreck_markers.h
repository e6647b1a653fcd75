// The markers of wrecks left on the map by destroyed vehicles, drawn into the map picture.
#pragma once

#include "toolbox/geometry.h"

// Draws a wreck's marker at the map point on the map surface (the kind is not looked at).
void DrawWreckMarker(int wreckKind, PackedPoint point);

// The map surface: the offscreen picture of the whole map that every map redraw copies from.
#pragma once

#include "toolbox/ports.h"

// The offscreen port as large as g_mapRect and its drawing context; null while no map is
// loaded. Coordinates are map units.
extern PortRecord* g_mapSurface;
extern DeviceContext g_mapSurfaceDC;

// Frees the map surface (the game reset).
void DisposeMapSurface();

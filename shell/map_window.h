// The map window: redrawing the map with its units and overlays, and the map window's state.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

// The visible part of the map in map units: the port rectangle less the scroll bars and the
// status strip; the main window's logical origin is its top-left.
extern ShortRect g_viewRect;
// A map picture is loaded.
extern std::int16_t g_mapLoaded;
// 1 while the main window shows black instead of the map.
extern int g_mapBlanked;
// 1 while a paint request of the system is being served.
extern int g_inPaintMessage;
// View options (the Map menu and Plotting Options switch them).
extern int g_viewTerrain;
extern int g_gridOption;  // 0 off, 1 lines, 2 lines with coordinates
extern int g_plotWrecks;
extern int g_frameOwnUnits;

// Copies the map and everything on it into the main window.
void RedrawMapWindow();
// Rebuilds the map surface (nothing without one).
void RenderMapOffscreen();
// Redraws the map after the viewer's view of the forces changed.
void RefreshPlayerView();

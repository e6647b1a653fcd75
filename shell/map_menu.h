// The Map menu and Plotting Options: the map's display options and their commands.
#pragma once
#include <cstdint>

#include "shell/map_window.h"  // g_frameOwnUnits, g_viewTerrain, g_plotWrecks

// Hide options: 2 units with orders, 4 units with checks, 8 units of teammates, 16 all units.
extern int16_t g_mapHideBits;

// The Map menu and the Plotting Options submenu (item 1-based, separators counted).
void HandleMapMenu(int item);
void HandlePlottingMenu(int item);
// The function-key commands of the map.
void CycleSymbolSize();
void CycleSymbolInfo();
void ToggleSymbolStyle();
void ViewOrChangeOverlay(int change);
void TogglePlaceNames();
void ToggleTerrainAnalysis();
// Plot All Above and Plot None Above.
void PlotAll();
void PlotNone();
// Frees every wreck marker and rebuilds the map surface without them.
void ClearAllWrecks();

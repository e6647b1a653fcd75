#include "shell/map_menu.h"

int16_t g_mapHideBits = 0;

// Not yet built
void HandleMapMenu(int) {}

// Not yet built
void HandlePlottingMenu(int) {}

// Not yet built
void CycleSymbolSize() {}

// Not yet built
void CycleSymbolInfo() {}

// Not yet built
void ToggleSymbolStyle() {}

// Not yet built
void ViewOrChangeOverlay(int) {}

// Not yet built
void TogglePlaceNames() {}

// Not yet built
void ToggleTerrainAnalysis() {}

// The map window: redrawing the map with its units and overlays.
#pragma once

// Copies the map and everything on it into the main window.
void RedrawMapWindow();

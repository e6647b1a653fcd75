// The map window: redrawing the map with its units and overlays.
#pragma once

// Copies the map and everything on it into the main window.
void RedrawMapWindow();
// Rebuilds the offscreen map picture with the works on it and invalidates the map window.
void RenderMapOffscreen();
// Draws the overlay layer (grid, objectives, set-up areas, place names) of the map offscreen.
void DrawMapOverlays();

// The map window: redrawing the map with its units and overlays.
#pragma once

// Copies the map and everything on it into the main window.
void RedrawMapWindow();

// Rebuilds the map surface (nothing without one).
void RenderMapOffscreen();
// Draws the map objects and overlays into the map surface.
void DrawMapOverlays();
// Redraws the map after the viewer's view of the forces changed.
void RefreshPlayerView();

// The map's objects and overlays drawn into the map surface.
#pragma once

// Draws the map objects and overlays into the map surface.
void DrawMapOverlays();

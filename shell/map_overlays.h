// What is painted into the map surface besides the picture: scenario art, the markers of works
// and the overlays (UTM grid, objectives, set-up areas, place names).
#pragma once

// The overlay layer; follows every RenderMapOffscreen. The set-up areas are framed at turn 0
// unless a replay runs.
void DrawMapOverlays();
// The 1000 m grid every 100 map units over the playable area, with labels at option 2.
void DrawUtmGrid();
// A grid label at the current pen position (top-left).
void DrawGridLabel(const char* text);
// The mission objectives: the scenario's polygons, or the two forces' rectangles.
void DrawPolyObjectives();
void DrawScenarioRectangles();
// The scenario's own pictures on the map.
void DrawScenarioArt();
void DrawScenarioArtPiece(int masked, int bitmapId, int top, int left, int bottom, int right);
// Works whose drawn byte is set, centred on their points, into the window and the map surface.
void DrawEntrenchmentMarkers();
void DrawMinefieldMarkers();
void DrawObstacleMarkers();
void DrawBridgeMarkers();
void DrawLandingZoneMarkers();

// The map view: painting the main window from g_mapPicture, the status strip, the terrain
// analysis picture, the UTM grid and the grow-box resize.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/geometry.h"
#include "toolbox/ports.h"

namespace maptool {

// The map-sized offscreen picture the window copies from; null without a map.
extern PortRecord* g_mapPicture;
// The text of the status strip (empty for none).
extern std::string g_statusMessage;

// Makes g_mapPicture of g_mapBounds' size: 0 ok, else the offscreen's error.
int MapToolNewMapSurface();
void MapToolPaintMap();
void DrawMapStatusStrip();
void RenderTerrainAnalysis();
void DrawUtmGrid();
void GrowMapWindow();
// The new client size as (height << 16) | width.
std::int32_t TrackGrowOutline(PortRecord* window, PackedPoint start, const ShortRect& limits);
// Clamps a grow size to the limits: width to [left, right], height to [top, bottom]; a
// maximum below its minimum gives the minimum.
void ClampGrowSize(const ShortRect& limits, int* width, int* height);
// The grow limits of the loaded map.
ShortRect GrowLimits();

}  // namespace maptool

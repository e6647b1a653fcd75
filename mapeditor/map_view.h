// The map view: painting the main window from g_mapPicture, the status strip, the terrain
// analysis picture, the UTM grid and the grow-box resize.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

namespace maptool {

// The sprite sheet's pictures of the no-go digits "1", "2" and "3" (10 x 10 each).
inline constexpr ShortRect kNoGoDigit1 = {289, 54, 299, 64};
inline constexpr ShortRect kNoGoDigit2 = {289, 65, 299, 75};
inline constexpr ShortRect kNoGoDigit3 = {289, 76, 299, 86};

// The map-sized offscreen picture the window copies from; null without a map.
extern PortRecord* g_mapPicture;
// The text of the status strip (empty for none).
extern std::string g_statusMessage;

// Makes g_mapPicture of g_mapBounds' size: 0 ok, else the offscreen's error.
int MapToolNewMapSurface();
void MapToolPaintMap();
// Invalidates the whole map window without erasing; nothing while there is no window. The
// game's own routine for this would link the game's main window into the editor.
void MapToolInvalidateMap();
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

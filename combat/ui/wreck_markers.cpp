#include "combat/ui/wreck_markers.h"

#include "gamedata/ui/map_surface.h"
#include "shell/map_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/unit_symbols.h"

void DrawWreckMarker(int, PackedPoint point) {
  if (!g_plotWrecks || !g_mapSurface || !LoadSpriteSheet()) return;
  // The 7 x 7 wreck with its top-left 3 map units left of and above the point.
  ShortRect dest = {std::int16_t(point.v - 3), std::int16_t(point.h - 3), std::int16_t(point.v + 4),
                    std::int16_t(point.h + 4)};
  BlitSheetCell(g_mapSurface, ShortRect{165, 16, 172, 23}, dest);
  InvalidateMapRect(&dest);
}

#include "gamedata/utm_text.h"

#include <cstdio>

#include "gamedata/map_scale.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"

namespace {

// The kilometre and hundred-metre digits of a distance in metres from the origin. Points in
// the margin outside the inner rectangle lie before the origin: they read as the origin itself
// rather than as digits with a minus sign.
void GridDigits(int metres, int origin, int* kilometres, int* hundreds) {
  if (metres < 0) metres = 0;
  *kilometres = metres / 1000 + origin;
  *hundreds = metres % 1000 / 100;
  if (*kilometres > 99) *kilometres -= 100;
}

}  // namespace

void FormatUtmText(char* out, int h, int v) {
  const int east = (h - g_mapInnerRect.left) * g_metersPerUnit;
  const int north = (g_mapInnerRect.bottom - v - 1) * g_metersPerUnit;
  int e = 0, e100 = 0, n = 0, n100 = 0;
  GridDigits(east, g_utmOriginEasting, &e, &e100);
  GridDigits(north, g_utmOriginNorthing, &n, &n100);
  std::snprintf(out, 16, "%02d%d%02d%d", e % 100, e100, n % 100, n100);
}

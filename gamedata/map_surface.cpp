#include "gamedata/map_surface.h"

#include "gamedata/terrain_map.h"

PortRecord* g_mapSurface = nullptr;
DeviceContext g_mapSurfaceDC = nullptr;

int NewMapSurface() {
  // The new surface is made before the old one goes, so a refusal keeps the running map.
  PortRecord* made = nullptr;
  int result = NewOffscreen(&made, 8, g_mapRect);
  if (result != 0) return result;
  DisposeMapSurface();
  g_mapSurface = made;
  g_mapSurfaceDC = made->dc;
  // Until the picture is copied in, the map is white.
  pf::FillRect(*g_mapSurfaceDC, ToPfRect(g_mapRect), pf::MakeColorRef(255, 255, 255));
  return 0;
}

void DisposeMapSurface() {
  if (!g_mapSurface) return;
  DisposeOffscreen(g_mapSurface);
  g_mapSurface = nullptr;
  g_mapSurfaceDC = nullptr;
}

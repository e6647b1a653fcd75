#include "gamedata/ui/map_surface.h"

#include "gamedata/terrain_map.h"
#include "platform/files.h"

PortRecord* g_mapSurface = nullptr;
DeviceContext g_mapSurfaceDC = nullptr;

int MakeMapSurface(const ShortRect& mapRect, PortRecord** out) {
  *out = nullptr;
  int result = NewOffscreen(out, 8, mapRect);
  if (result != 0) return result;
  // Until the picture is copied in, the map is white.
  pf::FillRect(*(*out)->dc, ToPfRect(mapRect), pf::MakeColorRef(255, 255, 255));
  return 0;
}

void AdoptMapSurface(PortRecord* surface) {
  if (surface == g_mapSurface) return;
  DisposeMapSurface();
  g_mapSurface = surface;
  g_mapSurfaceDC = surface ? surface->dc : nullptr;
}

int NewMapSurface() {
  // The new surface is made before the old one goes, so a refusal keeps the running map.
  PortRecord* made = nullptr;
  int result = MakeMapSurface(g_mapRect, &made);
  if (result != 0) return result;
  AdoptMapSurface(made);
  return 0;
}

void DisposeMapSurface() {
  if (!g_mapSurface) return;
  DisposeOffscreen(g_mapSurface);
  g_mapSurface = nullptr;
  g_mapSurfaceDC = nullptr;
}

bool ReadMapPicture(const FileSpec& spec, pf::BmpImage* out, std::string* why) {
  char path[kMaxPathLength + 1];
  if (!FileSpecPath(spec, path)) {
    if (why) *why = "The map picture's name is too long.";
    return false;
  }
  return pf::LoadBmpFile(pf::HostPath(path), out, why);
}

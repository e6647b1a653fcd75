#include "gamedata/terrain_map.h"

// Not yet built: the map surface needs the toolbox's offscreen ports.
int NewMapSurface() {
  return 0;
}

// Not yet built
void DisposeMapSurface() {}

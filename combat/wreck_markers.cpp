#include "combat/wreck_markers.h"

// Not yet built: wreck markers are drawn once the map surface and the sprites exist.
void DrawWreckMarker(int, PackedPoint) {}

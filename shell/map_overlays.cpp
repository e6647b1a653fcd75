#include "shell/map_overlays.h"

// Not yet built
void DrawMapOverlays() {}

#include "shell/map_scrolling.h"

// Not yet built
int g_autoScroll = 0;

// Not yet built
void ScrollMapToPoint(PackedPoint) {}

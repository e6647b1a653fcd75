#include "shell/map_scale.h"

// Not yet built: the range thresholds and the scale change come with the map scale code.
std::int32_t g_metersPerUnit = 10;

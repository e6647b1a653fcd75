// The range circle the orders windows keep on the map while a unit's range is shown.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

// Squared radius in map units (0: no circle) and centre of the circle on show.
extern std::int32_t g_rangeCircleRadius;
extern PackedPoint g_rangeCircleCentre;

// Draws the circle by inverting the pixels under it: drawing it twice takes it off again.
void DrawRangeCircle(PackedPoint centre, std::int32_t squaredRadius);

#include "orders/ui/range_circle.h"

std::int32_t g_rangeCircleRadius = 0;
PackedPoint g_rangeCircleCentre;

// Not yet built
void DrawRangeCircle(PackedPoint, std::int32_t) {}

// Hit tests of map points against the works on the map.
#pragma once

#include "toolbox/geometry.h"

// 1 when the point lies in the rectangle of any entrenchment.
int IsPointOnEntrenchment(PackedPoint point);

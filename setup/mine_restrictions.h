// Where the scenario's restricted areas forbid mines to be laid during set-up.
#pragma once

#include "toolbox/geometry.h"

// 0 when a restricted area forbids the mine marker kind (2, 5 or 7) of the force at the point
// (the area's message shown), else 1.
int CheckRestrictedAreaForMines(int force, int markerKind, PackedPoint point);

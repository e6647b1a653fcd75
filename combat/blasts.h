// Item detonation and blasts.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// The unit disarms the bomb at the point.
void DisarmBombAt(UnitRecord* unit, PackedPoint point);

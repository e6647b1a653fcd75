// Item detonation and blasts.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// The unit disarms the bomb at the point.
void DisarmBombAt(UnitRecord* unit, PackedPoint point);
// The charge goes off: its blast, its effects on units and the removal of the item.
void DetonateCharge(UnitRecord* item, UnitRecord* carrier);

// Placing units on the map during set-up and later.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Places the unit at the map point by the set-up rules: 0 placed, with the sight elevation and
// visibility ranges of its new place; otherwise refused (the rule has told the player why).
int PlaceUnitAtPoint(UnitRecord* unit, PackedPoint point);

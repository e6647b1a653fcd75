// Placing units on the map during set-up, and picking them in the deployment window.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Places the unit at the map point by the set-up rules: 0 placed; otherwise refused (the rule
// has told the player why).
int PlaceUnitAtPoint(UnitRecord* unit, PackedPoint point);
// The unit awaiting set-up under the mouse in the deployment window, or null.
UnitRecord* DeploymentWindowUnitAtCursor();

// The supply-point cost of refilling a unit's weapons.
#pragma once

struct UnitRecord;

// Supply points that bring the unit's weapons to the percent of their basic load (with full,
// the whole target load whatever is on hand). rounds[i] receives each loaded slot's need; the
// other entries are left as they are. Markers and items cost 0. Changes nothing else.
int ResupplyPointCost(const UnitRecord* unit, int percent, int full, int rounds[5]);

// The supply-point cost of refilling a unit's weapons.
#pragma once

struct UnitRecord;

// Supply points that bring the unit's weapons to the percent of their basic load (with full,
// the whole target load whatever is on hand). rounds[i] receives each loaded slot's need; the
// other entries are left as they are. Markers and items cost 0. Changes nothing else.
int ResupplyPointCost(const UnitRecord* unit, int percent, int full, int rounds[5]);

constexpr int PACKAGE_TYPE_ID = 1491;  // the logistics package item

// The highest of 100, 90, ..., 10 percent whose cost the points pay; 10 when none is.
int BestAffordableResupply(const UnitRecord* unit, double points);
// Adds the rounds to the unit's slots and takes the cost from the package's supply points, or
// from its force's when there is no package (neither below 0). A smoke-capable type gets 3
// smoke rounds. True when the package is left empty (the caller deletes it).
bool ApplyResupply(UnitRecord* unit, const int rounds[5], int cost, UnitRecord* package);

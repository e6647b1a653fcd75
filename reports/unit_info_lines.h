// The lines of the Unit Information window about one unit: its force, strength, identity,
// terrain, visibility, damage, sights, crew, passengers, sizes, supply and database figures,
// with what the other side may not see withheld.
#pragma once
#include <string>
#include <vector>

#include "toolbox/geometry.h"

struct UnitRecord;

// Whether this seat may not see the unit's details: not the force giving orders, and not the
// umpire or an observer of a network game (a unit of no force is always restricted).
bool UnitInfoRestricted(const UnitRecord* unit);
// The terrain name of the grid cell under the point ("Water/Bridge" inside a bridge).
std::string TerrainNameAt(PackedPoint point);
// The window's lines: onMap for a unit in play, else one awaiting deployment.
void BuildUnitInfoLines(const UnitRecord* unit, int onMap, int restricted,
                        std::vector<std::string>* rows);

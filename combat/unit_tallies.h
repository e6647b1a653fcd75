// Unit tallies: the elements each force has of each unit type, for the end-of-game reports.
#pragma once

struct UnitRecord;

// Adds the unit's elements to the tally of its type and force (a new tally node at the end of
// g_unitTallies when there is none). Markers (type ids up to 26) are not counted.
void TallyUnitType(int typeId, const UnitRecord* unit);
// Recounts the unit tallies; with values also each force's value and its supply level, which
// keeps its percentage of the supply points of the units' full basic loads.
void RecountForceStrength(int withValues);

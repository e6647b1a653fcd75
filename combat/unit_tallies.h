// Unit tallies: the elements each force has of each unit type, for the end-of-game reports.
#pragma once

struct UnitRecord;

// Adds the unit's elements to the tally of its type and force (a new tally node at the end of
// g_unitTallies when there is none). Markers (type ids up to 26) are not counted.
void TallyUnitType(int typeId, const UnitRecord* unit);
// Recounts the unit tallies; with values also each force's value and its supply level, which
// keeps its percentage of the supply points of the units' full basic loads.
void RecountForceStrength(int withValues);
// A unit that joins its force once set-up has ended (a unit the umpire adds, a duplicate, an
// imported order of battle's unit, an optional group's unit): its elements count in the tally of
// its type and its value (type value per element x elements) in the force's start value, as the
// units the force began with count. Nothing during set-up, whose end counts every unit.
void CountUnitJoiningForce(const UnitRecord* unit);
// A unit whose type changed once set-up has ended: its elements leave the old type's tally for the
// new one's, and the force's start value counts them at the new type's value (never below 0).
void CountTypeChange(int oldTypeId, const UnitRecord* unit);

// Standing operating procedures given in the orders phase: a record applied to one unit as far as
// that unit can use it, or to every helicopter or every ground unit of a force.
#pragma once

struct SopRecord;
struct UnitRecord;

// Copies the record's settings into the unit: smoke choices become plain ones for a unit without
// smoke rounds, Unload only for a unit that can carry, minefield speeds by kind, evasive action
// only for a helicopter that can move. Markers, explosive items and, in a network game, another
// player's unit (outside the umpire seat) are left alone. The unit's marker flashes.
void ApplySopToUnit(const SopRecord* sop, UnitRecord* unit);

// Applies the record to every helicopter (helicopters 1) or every non-aircraft unit (0) of the
// force, in list order, then plays the done sound.
void ApplySopToAllUnits(int helicopters, int force, const SopRecord* sop);

// Movement over terrain: the order step and the sight elevation of a unit.
#pragma once

struct UnitRecord;

// Plans the next step of a move order or starts the duration of an action; 0 or 1.
int StepUnitOrder(UnitRecord* unit);
// Sets the unit's `sightElevation`.
void UpdateUnitElevation(UnitRecord* unit);

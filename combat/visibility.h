// Visibility of units: the squared ranges at which ordinary and thermal sights see a unit.
#pragma once

struct UnitRecord;

// Recomputes both ranges after a change of position, posture, altitude, smoke or firing.
void UpdateUnitVisibility(UnitRecord* unit);
// Lets teammates see what their team has spotted (friendly fog of war).
void UpdateTeammateVisibility();

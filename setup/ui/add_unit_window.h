// The umpire's Add Unit window: the filtered unit-type list with the selected type's data, the
// quantity and facing of the new unit, and its placement with a click on the map.
#pragma once

struct UnitRecord;

// Runs the window for the force; with keepOpen 0 it closes after the first unit placed. *made
// receives the last unit made (null when none).
void AddUnitWindow(int keepOpen, int force, int groupKey, int unused, UnitRecord* insertAfter,
                   UnitRecord** made);

// The Unit Information window about one unit: its lines on the left, the Unit Data Base's data
// panel with the unit's own rounds and damage on the right, with what the other side may not
// see withheld.
#pragma once

struct UnitRecord;

// Runs the window on the unit: onMap for a unit in play (full lines), 0 for one awaiting
// deployment. 0, or -999 when a network message must be served (the caller then closes its
// own windows); 0 at once when the window cannot be made.
int UnitInfoWindow(UnitRecord* unit, int onMap);

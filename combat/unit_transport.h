// Transport: units riding in or towed by other units.
#pragma once

struct UnitRecord;

// Loads the unit into the transport: 0 loaded, else a reason code (1 missing unit or different
// forces).
int LoadUnitIntoTransport(UnitRecord* transport, UnitRecord* unit, int keepDisplay, int redraw);
// Takes the unit off the map, parked beside it.
void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw);

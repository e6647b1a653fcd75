// Transport: units riding in or towed by other units.
#pragma once
#include <cstdint>

struct UnitRecord;

// Loads the unit into the transport: 0 loaded; 1 missing unit or different forces; 66 the unit
// is the transport; 69 a bomb onto a foot unit; 60 no room for its people.
// A player's load is made through RunUnitOperation (orders/unit_operations.h).
int LoadUnitIntoTransport(UnitRecord* transport, UnitRecord* unit, int keepDisplay, int redraw);
// The result LoadUnitIntoTransport would give without loading: 0 when it would load.
int LoadRefusal(const UnitRecord* transport, const UnitRecord* unit);
// Takes the unit out of the map's play and parks it off the map on its side.
void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw);

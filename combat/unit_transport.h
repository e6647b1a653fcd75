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
// Whether a unit of these class flags may ride in the transport at all, by its kind: 69 ("This
// unit can not load that type of unit.") for an aircraft that is neither a helicopter nor a UAV,
// which rides in nothing, and for a helicopter that is no UAV, which rides only in a ship (a
// watercraft that keeps to the water); else 0, and weight, size and room decide. Every way a
// unit comes to ride in another asks it: CanBoardTransport, LoadUnitIntoTransport, the links of
// a game read back and a type change aboard.
int AircraftBoardingRefusal(const UnitRecord* transport, std::uint16_t unitClassFlags);
// Takes the unit out of the map's play and parks it off the map on its side.
void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw);

// Transport: units riding in or towed by other units.
#pragma once
#include <cstdint>

struct UnitRecord;

// Set by the caller when the operation comes from a player's command: loads between units of
// two players of a teams network game are then repeated on the other computers.
extern std::int16_t g_playerUnitOperation;

// Loads the unit into the transport: 0 loaded; 1 missing unit or different forces; 66 the unit
// is the transport; 69 a bomb onto a foot unit; 60 no room for its people.
int LoadUnitIntoTransport(UnitRecord* transport, UnitRecord* unit, int keepDisplay, int redraw);
// Takes the unit out of the map's play and parks it off the map on its side.
void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw);

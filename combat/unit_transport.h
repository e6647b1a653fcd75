// Transport: units riding in or towed by other units.
#pragma once
#include <cstdint>

struct UnitRecord;

// Set by the caller when the operation comes from a player's command: loads between units of
// two players of a teams network game are then repeated on the other computers.
extern std::int16_t g_playerUnitOperation;

// Loads the unit into the transport: 0 loaded, else a reason code (1 missing unit or different
// forces).
int LoadUnitIntoTransport(UnitRecord* transport, UnitRecord* unit, int keepDisplay, int redraw);
// Takes the unit off the map, parked beside it.
void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw);
